// Dialogs from a windres-built template: data exchange, Enter and Escape, the modal loop's
// PreTranslateMessage, notifications and reflected messages, and validation failures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mfc/MfcWindows.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "TestIds.h"

namespace {

using namespace testing_support;

// Handles its own click (reflected) and lets the parent see it too.
class ProbeButton : public CWnd {
 public:
  int ownClicks = 0;

 protected:
  BOOL OnClicked() {
    ++ownClicks;
    // FALSE lets the click travel on to the dialog, whose own BN_CLICKED handler then counts it in
    // probeClicks; TRUE would end it here.
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeButton, CWnd)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &ProbeButton::OnClicked)
END_MESSAGE_MAP()

// Colours itself (reflected WM_CTLCOLORSTATIC).
class Swatch : public CWnd {
 public:
  CBrush brush{RGB(200, 0, 0)};

 protected:
  // The brush member owns the GDI handle returned here, so it has to outlive every paint of the
  // control.
  HBRUSH CtlColor(CDC*, UINT) { return brush; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Swatch, CWnd)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class SettingsDialog : public CDialog {
 public:
  SettingsDialog() : CDialog(IDD_SETTINGS) {}

  CString name = "Hall 摄像机";
  int number = 42;
  int enabled = BST_CHECKED;
  int mode = 1;
  int series = 1;
  int nameChanges = 0;
  int probeClicks = 0;
  int swallowed = 0;
  ProbeButton probe;
  Swatch swatch;

 protected:
  BOOL OnInitDialog() override {
    // The entries must exist before the base call, which runs DoDataExchange to fill the controls:
    // selecting index 1 in an empty list would fail.
    for (const wchar_t* item : {L"B", L"H", L"C"}) {
      ::SendDlgItemMessageW(m_hWnd, IDC_SERIES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    // The first pass subclasses the two controls, and only then can reflected messages reach probe
    // and swatch.
    DDX_Control(dx, IDC_PROBE, probe);
    DDX_Control(dx, IDC_SWATCH, swatch);
    DDX_Text(dx, IDC_NAME, name);
    // Each DDV check directly follows the DDX line of its control, because a failure puts the
    // focus back on the control exchanged last.
    DDV_MaxChars(dx, name, 20);
    DDX_Text(dx, IDC_NUMBER, number);
    DDV_MinMaxInt(dx, number, 0, 100);
    DDX_Check(dx, IDC_ENABLED, enabled);
    // The value is a zero-based position in the radio group starting at IDC_MODE_FIRST, so 1
    // checks the second button and 2 means the third.
    DDX_Radio(dx, IDC_MODE_FIRST, mode);
    DDX_CBIndex(dx, IDC_SERIES, series);
  }
  // The modal loop offers every message here first: an 'x' typed anywhere is swallowed.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_CHAR && msg->wParam == 'x') {
      ++swallowed;
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }
  void OnNameChange() { ++nameChanges; }
  void OnProbe() { ++probeClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SettingsDialog, CDialog)
  ON_EN_CHANGE(IDC_NAME, &SettingsDialog::OnNameChange)
  ON_BN_CLICKED(IDC_PROBE, &SettingsDialog::OnProbe)
END_MESSAGE_MAP()

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  // Sent messages go straight to the control's window procedure and return its answer; they never
  // pass through the modal loop's PreTranslateMessage.
  return SendMessageW(Item(dialog, id), message, wParam, lParam);
}

TEST(Dialog, DataExchangeFillsTheControlsAndEnterCollectsThem) {
  SettingsDialog dialog;
  struct Seen {
    std::string name, number;
    LRESULT enabled = -1, second = -1, series = -1;
  } seen;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    seen.name = GetText(Item(window, IDC_NAME));
    seen.number = GetText(Item(window, IDC_NUMBER));
    seen.enabled = Send(window, IDC_ENABLED, BM_GETCHECK);
    seen.second = Send(window, IDC_MODE_SECOND, BM_GETCHECK);
    seen.series = Send(window, IDC_SERIES, CB_GETCURSEL);

    HWND name = Item(window, IDC_NAME);
    SetText(name, "Gate 门");
    // Position 100 lies beyond the text and is clamped to its end, so the typed character is
    // appended: "Gate 门" becomes "Gate 门y".
    Send(window, IDC_NAME, EM_SETSEL, 100, 100);
    // The characters are posted, not sent, so that the modal loop fetches them and offers them to
    // PreTranslateMessage.
    PostChar(name, L'x');
    PostChar(name, L'y');
    SetText(Item(window, IDC_NUMBER), "17");
    ClickButton(Item(window, IDC_ENABLED));
    ClickButton(Item(window, IDC_MODE_THIRD));
    Send(window, IDC_SERIES, CB_SETCURSEL, 2);
    ClickButton(Item(window, IDC_PROBE));
    // Enter is posted after both characters, so the edit control has its final text when OK
    // collects the values.
    PostKey(name, VK_RETURN);
  });

  EXPECT_EQ(seen.name, "Hall 摄像机");
  EXPECT_EQ(seen.number, "42");
  EXPECT_EQ(seen.enabled, BST_CHECKED);
  EXPECT_EQ(seen.second, BST_CHECKED);
  EXPECT_EQ(seen.series, 1);

  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(dialog.name, "Gate 门y");
  EXPECT_EQ(dialog.swallowed, 1);
  EXPECT_EQ(dialog.number, 17);
  EXPECT_EQ(dialog.enabled, BST_UNCHECKED);
  EXPECT_EQ(dialog.mode, 2);
  EXPECT_EQ(dialog.series, 2);
  EXPECT_GE(dialog.nameChanges, 2);  // the text set, then the typed 'y'
  EXPECT_EQ(dialog.probe.ownClicks, 1);
  EXPECT_EQ(dialog.probeClicks, 1);
  // The window is gone once DoModal returns, but the collected members stay readable in the C++
  // object.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, EscapeCancelsWithoutCollecting) {
  SettingsDialog dialog;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    SetText(Item(window, IDC_NAME), "changed");
    // Cancelling skips the exchange back into the members, so name keeps its initial value
    // although the control says "changed".
    PostKey(Item(window, IDC_NAME), VK_ESCAPE);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_STREQ(dialog.name, "Hall 摄像机");
}

TEST(Dialog, ReflectedColourPaintsTheControl) {
  SettingsDialog dialog;
  uint32_t swatchColour = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND swatch = Item(window, IDC_SWATCH);
    WaitFor([&] {
      const Capture shot = CaptureWindow(swatch);
      swatchColour = shot.MeanOf(2, 2, shot.width - 2, shot.height - 2);
      // Red is the high byte here, 200 being 0xC8, whereas a COLORREF keeps red in its low byte.
      // The last sample stays in swatchColour for the check after the dialog.
      return swatchColour == 0xC80000;
    });
    PostKey(Item(window, IDC_NAME), VK_ESCAPE);
  });
  EXPECT_EQ(swatchColour, 0xC80000u);
}

// Lines of a file, for the message-box log.
std::vector<std::string> Lines(const std::string& path) {
  // A log that doesn't exist yet gives an empty list, so the count before the first message box is
  // 0.
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(Dialog, FailedValidationTellsTheUserAndKeepsTheDialogOpen) {
  TempDir folder;
  const std::string log = folder.File("boxes.txt");
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", log.c_str());
  SettingsDialog dialog;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND number = Item(window, IDC_NUMBER);
    // "abc" already fails in DDX_Text as it is no number; "170" converts and then fails the 0 to
    // 100 range in DDV_MinMaxInt.
    for (const char* wrong : {"abc", "170"}) {
      const size_t before = Lines(log).size();
      SetText(number, wrong);
      PostKey(number, VK_RETURN);
      // Waiting for a new log line keeps the next text from replacing this one before its Enter
      // has been validated.
      WaitFor([&] { return Lines(log).size() > before; });
    }
    if (IsWindowVisible(window)) {
      SetText(number, "7");
      PostKey(number, VK_RETURN);
    }
  });
  // A null value removes the variable, so later tests in this process don't log into this test's
  // folder.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.number, 7);
  const std::vector<std::string> boxes = Lines(log);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Please enter a whole number.");
  EXPECT_EQ(boxes[1], "Please enter a whole number from 0 to 100.");
}

}  // namespace
