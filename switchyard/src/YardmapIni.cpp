/*
 * Looks up the series letters and their library names with the Windows profile API, into fixed
 * buffers.
 */
#include "YardmapIni.h"

#include <windows.h>

namespace {
const char kYardmapPath[] = ".\\Yardmap.ini";
const char kSection[] = "DeviceType";
}  // namespace

std::string ReadSeriesLetters() {
  char letters[100] = {};
  GetPrivateProfileStringA(kSection, "Device_Type", "", letters, sizeof letters, kYardmapPath);
  return letters;
}

std::string GetSeriesModuleName(char letter) {
  char key[] = "Device_?";
  // Index 7 is the question mark, so 'B' gives the key Device_B.
  key[7] = letter;
  char name[1024] = {};
  GetPrivateProfileStringA(kSection, key, "B_QivSDK.dll", name, sizeof name, kYardmapPath);
  return name;
}
