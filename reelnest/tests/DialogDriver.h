#pragma once
// The real Reelnest dialog in process, driven as the operator would, with message boxes written
// to a file and file dialogs answered from a list.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>

#include "ReelnestIds.h"
#include "WinsockSession.h"
#include "Replaycall.h"
#include "ReplaycallSupport.h"
#include "dialog/ReelnestDlg.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace reel_test {

using testing_support::PumpPending;
using testing_support::WaitFor;

constexpr DWORD kWaitMs = 20000;

// The fakes open sockets before the dialog starts anything.
inline wv::WinsockSession winsock;

inline std::string BuildFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Lines of the journal that start with the call's name, without their results.
inline std::vector<std::string> CallsOf(const std::string& journal, const std::string& name) {
  std::vector<std::string> calls;
  size_t at = 0;
  while ((at = journal.find(name + "(", at)) != std::string::npos) {
    const size_t end = journal.find('\n', at);
    std::string line = journal.substr(at, end - at);
    calls.push_back(line.substr(0, line.rfind(')') + 1));
    at = end;
  }
  return calls;
}

// The real dialog in process, with message boxes written to a file and file dialogs answered
// from a list. A test's fixture derives from it and opens the dialog once its peers stand.
class DialogDriver : public ::testing::Test {
 protected:
  // searchDestination: where the LAN search goes (the search seam).
  void OpenDialog(const std::string& searchDestination) {
    ASSERT_TRUE(CopyFileA((BuildFolder() + "LangReel.ini").c_str(), program.File("LangReel.ini").c_str(), FALSE));
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", searchDestination.c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxes.c_str());
    lang.SetProgramFolder(program.Path().c_str());
    Replaycall_TestClearJournal();
    dialog = std::make_unique<CReelnestDlg>(lang);
    ASSERT_TRUE(dialog->Create(IDD_REELNEST)) << "error " << GetLastError();
    dialog->ShowWindow(SW_SHOW);
    PumpPending();
  }

  void TearDown() override {
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
    dialog.reset();
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", nullptr);
    PumpPending();
  }

  HWND Item(int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
  void Click(int id) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    PumpPending();
  }
  std::string Boxes() { return testing_support::ReadFileBytes(boxes); }

  // Logs in (the login runs on its own thread) and waits until the device box holds devices.
  void LogIn(unsigned short port, const char* user, const char* password, int devices) {
    ASSERT_TRUE(dialog->Login("127.0.0.1", port, user, password));
    ASSERT_TRUE(WaitFor([&] {
      return dialog->IsLoggedIn() && SendMessageW(Item(IDC_DEVICE_BOX), CB_GETCOUNT, 0, 0) == devices;
    }, kWaitMs));
  }

  // Queries the day's records and waits for so many.
  void QueryDay(WORD year, WORD month, WORD day, size_t records) {
    SYSTEMTIME date{};
    date.wYear = year;
    date.wMonth = month;
    date.wDay = day;
    SendMessageW(Item(IDC_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    Click(IDC_QUERY);
    ASSERT_TRUE(WaitFor([&] { return dialog->Records().size() == records; }, kWaitMs));
    PumpPending();
  }

  void SelectRecordRow(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Item(IDC_RECORD_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }

  // Ticks or clears the by-time box as the operator would.
  void SetByTime(bool byTime) {
    SendMessageW(Item(IDC_BY_TIME), BM_SETCHECK, byTime ? BST_CHECKED : BST_UNCHECKED, 0);
    Click(IDC_BY_TIME);
  }

  // Plays the row in the next free window and waits until the open gave it a playback.
  void PlayRow(int row) {
    SelectRecordRow(row);
    SendMessageW(Item(IDC_RECORD_LIST), LVM_SETSELECTIONMARK, 0, row);
    Click(IDC_PLAY);
    ASSERT_TRUE(WaitFor([&] { return dialog->PlayHandle(dialog->CurrentWindow()) != 0; }, kWaitMs));
  }

  // Downloads the selected row into path (the file dialog's answer).
  void DownloadTo(const std::string& path) {
    SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", path.c_str());
    Click(IDC_DOWNLOAD);
  }

  // Waits until the current window's download has ended and returns the message it showed.
  std::string DownloadOutcome() {
    const int window = dialog->CurrentWindow();
    if (!WaitFor([&] { return !dialog->IsDownloading(window); }, kWaitMs)) return "(still downloading)";
    const std::string shown = Boxes();
    const size_t at = shown.rfind("Download ");
    return at == std::string::npos ? std::string() : shown.substr(at, shown.find('\n', at) - at);
  }

  int VideoFrames(uint32_t handle) {
    int video = -1;
    Replaycall_TestFrameCounts(handle, &video, nullptr, nullptr);
    return video;
  }
  int AudioPlayed(uint32_t handle) {
    int played = -1;
    Replaycall_TestFrameCounts(handle, nullptr, &played, nullptr);
    return played;
  }

  std::string RowText(int id, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(Item(id), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
  }

  testing_support::TempDir program;
  testing_support::TempDir work;
  std::string boxes = work.File("boxes.txt");
  CReelLang lang;
  std::unique_ptr<CReelnestDlg> dialog;
};

}  // namespace reel_test
