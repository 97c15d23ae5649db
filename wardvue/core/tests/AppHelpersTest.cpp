// Start-up helpers: folders, the record folder, the codec setting and the client clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/ClientClock.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(CreateFolderPath, MakesEachMissingLevel) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("file"), "x"));
  struct Case {
    std::string path;
    BOOL want;
    std::string made;
  } cases[] = {
      {dir.File("a\\b\\c"), TRUE, dir.File("a\\b\\c")},
      {dir.File("d/e/"), TRUE, dir.File("d\\e")},
      {dir.File("a\\b"), TRUE, dir.File("a\\b")},
      {dir.File("file\\sub"), FALSE, ""},  // a file stands where a folder must go
      {"", FALSE, ""},
      {"Q:\\nowhere\\sub", FALSE, ""},     // a first level that does not exist
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFolderPath(c.path.c_str()), c.want) << c.path;
    if (!c.made.empty()) {
      EXPECT_TRUE(IsFolder(c.made)) << c.made;
    }
  }
  EXPECT_FALSE(IsFolder(dir.File("file\\sub")));
  EXPECT_FALSE(CreateFolderPath(nullptr));
}

TEST(RecordFolder, OneSeparatorBeforeRecord) {
  g_appDir = "C:\\Program Files\\Wardvue\\";
  struct Case {
    const char* storage;
    const char* want;
  } cases[] = {
      {"", "C:\\Program Files\\Wardvue\\Record"},
      {"C:\\data", "C:\\data\\Record"},
      {"C:\\data\\", "C:\\data\\Record"},
      {"D:/video/", "D:/video\\Record"},
      {"E:\\", "E:\\Record"},
  };
  for (const Case& c : cases) EXPECT_STREQ(RecordFolder(c.storage), c.want) << c.storage;
}

// The codec key lives in the prefix's HKCU, which every test of the prefix shares: the test
// holds the lock of the client's own registry tests.
TEST(DisableXvidStatusDisplay, WritesZeroOnlyWhereTheCodecShowsItsStatus) {
  const char* key = "Software\\GNU\\XviD";
  auto readValue = [&](DWORD* type, DWORD* value) {
    DWORD size = sizeof *value;
    return RegGetValueA(HKEY_CURRENT_USER, key, "display_status", RRF_RT_ANY, type, value, &size) == ERROR_SUCCESS;
  };
  auto setValue = [&](DWORD type, DWORD value) {
    HKEY codec = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &codec, nullptr), ERROR_SUCCESS);
    RegSetValueExA(codec, "display_status", 0, type, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(codec);
  };
  DWORD type = 0, value = 0;

  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\GNU");
  DisableXvidStatusDisplay();  // no key: made, with 0
  ASSERT_TRUE(readValue(&type, &value));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 0u);

  RegDeleteKeyValueA(HKEY_CURRENT_USER, key, "display_status");
  DisableXvidStatusDisplay();  // a key without the value: stays without
  EXPECT_FALSE(readValue(&type, &value));

  setValue(REG_BINARY, 7);
  DisableXvidStatusDisplay();  // shown: 0, keeping the value's type
  ASSERT_TRUE(readValue(&type, &value));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(value, 0u);

  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\GNU");
}

TEST(ClientClock, TheSeamShortensTheClientsIntervals) {
  // The seam is read once, at the first use; this process uses it first here.
  ASSERT_TRUE(SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", "60"));
  EXPECT_EQ(ClientMinutesMs(30), 30000u);
  EXPECT_EQ(ClientSecondsMs(30), 500u);
  EXPECT_EQ(ClientIntervalMs(10), 1u);
  EXPECT_EQ(ClientIntervalMs(0), 0u);
  EXPECT_EQ(ClientMinutesMs(100000), 100000000u);
}

}  // namespace
