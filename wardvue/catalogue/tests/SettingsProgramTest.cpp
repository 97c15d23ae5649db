// The settings dialog in the real client, as a new operator meets it on a copy of the ready
// program folder: opened from the bottom bar, saved, and shown again after a restart.
#include "ProgramFixture.h"

namespace {

using namespace wardvue_program;

constexpr int kSirenSeconds = 280;
constexpr int kSettingsOk = 195;

// The bottom bar's settings button (drawn by the view at 460..520, 5..).
void ClickSettingsButton(HWND frame) { PostClick(BottomBar(frame), 490, 20); }

std::string StoredSettings(const std::string& folder) {
  std::string value;
  WithRecordStore(folder, [&] {
    char text[600] = {};
    if (CPublicSet::GetDataFromKey("1", text, DeviceParamPath())) value = text;
  });
  return value;
}

TEST_F(WardvueProgram, SettingsSavedFromTheBottomBarAreThereAfterARestart) {
  CreateDirectoryA(dir_.File("Msg_db").c_str(), nullptr);
  ASSERT_TRUE(CopyFolderFiles(ReadyFolder() + "Msg_db\\", dir_.File("Msg_db\\")));
  {
    ProgramProcess client;
    ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
    const HWND frame = client.WaitForWindow("(V1.0.1.10)", kStartMs);
    ASSERT_NE(frame, nullptr) << ReadFileBytes(Boxes()) << " exit " << client.ExitCode();
    HWND settings = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      ClickSettingsButton(frame);
      settings = client.WaitForWindow("System settings", 5000, L"#32770");
      return settings != nullptr;
    }, kStartMs));
    EXPECT_EQ(GetText(Item(settings, kSirenSeconds)), "20");
    SetText(Item(settings, kSirenSeconds), "45");
    ClickButton(Item(settings, kSettingsOk));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(settings); }));
    client.End();
  }
  EXPECT_NE(StoredSettings(Folder()).find(" sch_alaSndLen=45,"), std::string::npos) << StoredSettings(Folder());

  ProgramProcess again;
  ASSERT_TRUE(again.Start(dir_.Path(), "Wardvue.exe"));
  const HWND frame = again.WaitForWindow("(V1.0.1.10)", kStartMs);
  ASSERT_NE(frame, nullptr);
  HWND settings = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    ClickSettingsButton(frame);
    settings = again.WaitForWindow("System settings", 5000, L"#32770");
    return settings != nullptr;
  }, kStartMs));
  EXPECT_EQ(GetText(Item(settings, kSirenSeconds)), "45");
  again.End();
}

}  // namespace
