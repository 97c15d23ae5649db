// Binary profile values, in the registry and in an INI file: what is written comes back byte for
// byte, and a value of another kind or form is no value.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "mfc/MfcWindows.h"
#include "support/TempDir.h"

namespace {

std::vector<BYTE> Read(CWinApp& app, const char* entry, BOOL* found) {
  BYTE* data = nullptr;
  UINT bytes = 0;
  *found = app.GetProfileBinary("Settings", entry, &data, &bytes);
  std::unique_ptr<BYTE[]> owned(data);
  return data ? std::vector<BYTE>(data, data + bytes) : std::vector<BYTE>();
}

void ExpectRoundTrips(CWinApp& app) {
  std::vector<BYTE> value(44);
  for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<BYTE>(i * 37 + 1);
  value[3] = 0;  // zero bytes inside the value survive
  value[40] = 0xFF;
  ASSERT_TRUE(app.WriteProfileBinary("Settings", "Placement", value.data(), 44));
  BOOL found = FALSE;
  EXPECT_EQ(Read(app, "Placement", &found), value);
  EXPECT_TRUE(found);

  Read(app, "Absent", &found);
  EXPECT_FALSE(found);
  // A text value under the name is not a binary value.
  ASSERT_TRUE(app.WriteProfileString("Settings", "Word", "hello"));
  Read(app, "Word", &found);
  EXPECT_FALSE(found);
}

TEST(ProfileBinary, RegistryValuesComeBackByteForByte) {
  CWinApp app("WvProfileProbe");
  app.SetRegistryKey("Wardvue Layer Tests");
  ExpectRoundTrips(app);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wardvue Layer Tests");
}

TEST(ProfileBinary, IniValuesComeBackByteForByte) {
  testing_support::TempDir dir;
  const std::string ini = dir.File("probe.ini");
  CWinApp app("WvProfileProbe");
  app.m_pszProfileName = ini.c_str();
  ExpectRoundTrips(app);
  // An odd number of digits is not a value this layer wrote.
  ASSERT_TRUE(app.WriteProfileString("Settings", "Odd", "ABC"));
  BOOL found = TRUE;
  Read(app, "Odd", &found);
  EXPECT_FALSE(found);
}

}  // namespace
