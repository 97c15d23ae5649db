/*
 * Checks how the device series and their library names are read from Yardmap.ini, by making a
 * temporary directory current and writing the file there.
 */
#include "YardmapIni.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/TempDir.h"

using testing_support::TempDir;
using testing_support::WriteFileBytes;

TEST(YardmapIni, ReadsFromTheCurrentDirectoryWithTheLibraryDefault) {
  TempDir dir;
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  // The current directory belongs to the whole process, so the last line puts it back. EXPECT
  // checks carry on after a failure and still reach it.
  SetCurrentDirectoryA(dir.Path().c_str());
  EXPECT_EQ(ReadSeriesLetters(), "");

  WriteFileBytes(dir.File("Yardmap.ini"),
                 "[DeviceType]\r\nDevice_Type=BHL\r\nDevice_L=L_QivSDK.dll\r\nDevice_H=\r\n");
  EXPECT_EQ(ReadSeriesLetters(), "BHL");
  EXPECT_EQ(GetSeriesModuleName('L'), "L_QivSDK.dll");
  EXPECT_EQ(GetSeriesModuleName('B'), "B_QivSDK.dll") << "a missing key names the B-series library";
  EXPECT_EQ(GetSeriesModuleName('H'), "") << "an empty key stays empty";

  // At most 99 letters fit.
  WriteFileBytes(dir.File("Yardmap.ini"), "[DeviceType]\r\nDevice_Type=" + std::string(150, 'B') + "\r\n");
  EXPECT_EQ(ReadSeriesLetters().size(), 99u);
  SetCurrentDirectoryA(previous);
}
