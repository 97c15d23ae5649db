#pragma once
// The real Reelnest dialog in process, with the fake NVR on 127.0.0.1, the fake devices' search
// responder behind the search seam, and message boxes written to a file.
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
#include "nvr/FakeNvr.h"
#include "scout_responder/ScoutResponder.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace reel_test {

using fakes::FakeNvr;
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

class ReelnestDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(nvr.Ok());
    ASSERT_TRUE(responder.Ok());
    ASSERT_TRUE(CopyFileA((BuildFolder() + "LangReel.ini").c_str(), program.File("LangReel.ini").c_str(), FALSE));
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder.Destination().c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxes.c_str());
    lang.SetProgramFolder(program.Path().c_str());
    Replaycall_TestClearJournal();
    std::vector<RecordFileEntry> records;
    for (int i = 0; i < 70; ++i) records.push_back(nvr.MakeRecord("M:/MediaRecord/d/N" + std::to_string(i) + ".264", 1, 8));
    nvr.SetRecords(records);
    nvr.SetDevices({"127.0.0.1:9000-C1", "127.0.0.1:9000-C2"});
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

  void LogIn() {
    ASSERT_TRUE(dialog->Login("127.0.0.1", nvr.Port(), "admin", "907135"));
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(Item(IDC_DEVICE_BOX), CB_GETCOUNT, 0, 0) == 2; }, kWaitMs));
  }

  void QueryDay() {
    SYSTEMTIME day{};
    day.wYear = 2013;
    day.wMonth = 7;
    day.wDay = 31;
    SendMessageW(Item(IDC_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
    Click(IDC_QUERY);
    ASSERT_TRUE(WaitFor([&] { return dialog->Records().size() == 70; }, kWaitMs));
    PumpPending();
  }

  void SelectRecordRow(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Item(IDC_RECORD_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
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
  FakeNvr nvr;
  fakes::ScoutResponder responder{"127.0.0.1", 0};
  CReelLang lang;
  std::unique_ptr<CReelnestDlg> dialog;
};

}  // namespace reel_test
