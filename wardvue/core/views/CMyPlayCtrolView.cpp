/*
 * Lays out the bar's buttons and turns a button id into an action on the frame, the wall, the
 * device list or another program. InitUI creates the buttons with their ids, and DoMsgId
 * dispatches on such an id. A window count goes both to the wall and to StoreWindowCount, which
 * keeps it in the shared g_reserve1 and its stored record. The settings dialog is reached through
 * a function pointer that must be installed first.
 */
#include "views/CMyPlayCtrolView.h"

#include <cstdio>

#include "app/AppGlobals.h"
#include "app/CAboutDlg.h"
#include "frame/CMainFrame.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/skin/CButtonRect.h"
#include "panes/PaneLinks.h"
#include "res/resource.h"
#include "settings/SystemSettings.h"
#include "views/StartProgram.h"

namespace {

constexpr COLORREF kButtonColour = 0xFFFFFF;
// Indexed by button id minus kWindows4, so the order must match the window buttons in InitUI and
// the range test in DoMsgId.
constexpr int kWindowCounts[] = {4, 6, 9, 16, 36, 64};

SystemSettingsDialogRunner g_settingsRunner = nullptr;

}  // namespace

void SetSystemSettingsDialogRunner(SystemSettingsDialogRunner runner) { g_settingsRunner = runner; }

BOOL StoreWindowCount(int n) {
  // With g_reserve1 at 0x104 and n = 16 this gives 0x110, stored as the decimal text "272".
  const uint32_t value = (g_reserve1 & ~0xFFu) | (static_cast<uint32_t>(n) & 0xFFu);
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  const CString path = DeviceParamPath();
  int stored = CPublicSet::UpdateSetValue("reserve1", "reserve1", text, path, -1);
  if (!stored) {
    // A folder that never kept a count has no record yet: the count would be lost.
    char existing[64] = {};
    // Only a missing record is created; if one exists and the update failed for another reason, it
    // is not overwritten and the result is FALSE.
    if (!CPublicSet::GetDataFromKey("reserve1", existing, path)) {
      stored = CPublicSet::SaveToDb("reserve1", CString("reserve1=") + text + ",", path);
    }
  }
  // Memory follows the record only after a successful store, so the two do not drift apart on
  // failure.
  if (stored) g_reserve1 = value;
  return stored ? TRUE : FALSE;
}

IMPLEMENT_DYNCREATE(CMyPlayCtrolView, CNewView)

BEGIN_MESSAGE_MAP(CMyPlayCtrolView, CNewView)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CMyPlayCtrolView::CMyPlayCtrolView() { m_nBkBitmap = IDB_VIEW_BACKGROUND; }

void CMyPlayCtrolView::InitUI() {
  CRect window;
  GetWindowRect(&window);
  const int w = window.Width();
  const int b = window.Height() - 20;
  // The first five places are fixed from the left; the others hang off the right edge, 37 pixels
  // wide at a 42-pixel pitch. At w = 1024 full screen spans 703 to 740.
  struct ButtonPlace {
    UINT id;
    int left;
    int top;
    int right;
    int bottom;
    UINT bitmap;
    const char* tip;  // null: no tip
  } const places[] = {
      {kStartAll, 280, 5, 340, b, IDB_START_ALL, "#0361"},
      {kStopAll, 370, 5, 430, b, IDB_STOP_ALL, "#0362"},
      {kSystemSettings, 460, 5, 520, b, IDB_SYSTEM_SETTINGS, "#0001"},
      {kHistory, 550, 5, 610, b, IDB_HISTORY, "#0002"},
      {kAbout, 640, 5, 700, b, IDB_ABOUT, "#0360"},
      {kFullScreen, w - 321, 2, w - 284, 34, IDB_FULL_SCREEN, nullptr},
      {kWindows4, w - 279, 2, w - 242, 34, IDB_WINDOWS_4, nullptr},
      {kWindows4 + 1, w - 237, 2, w - 200, 34, IDB_WINDOWS_6, nullptr},
      {kWindows4 + 2, w - 195, 2, w - 158, 34, IDB_WINDOWS_9, nullptr},
      {kWindows4 + 3, w - 153, 2, w - 116, 34, IDB_WINDOWS_16, nullptr},
      {kWindows4 + 4, w - 111, 2, w - 74, 34, IDB_WINDOWS_36, nullptr},
      {kWindows4 + 5, w - 69, 2, w - 32, 34, IDB_WINDOWS_64, nullptr},
  };
  int slot = 0;
  for (const ButtonPlace& s : places) {
    auto* button = new CButtonRect(s.left, s.top, s.right, s.bottom, this, s.id, kButtonColour);
    ReplaceButton(slot++, button);
    if (s.tip) {
      // A tip text missing from the language table falls back to showing its key.
      const char* tip = g_language.GetText(s.tip);
      button->DrawBkTips(s.bitmap, tip ? tip : s.tip, 1, 0);
    } else {
      button->DrawBkTips(s.bitmap, "", 1, 1);
    }
  }
}

CMainFrame* CMyPlayCtrolView::Frame() { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

void CMyPlayCtrolView::DoMsgId(UINT id) {
  CMainFrame* frame = Frame();
  // Ids 6 to 11 are window counts: id 9 gives index 3, so 16 windows. kFullScreen is 14 and stays
  // outside this range.
  if (id >= kWindows4 && id < kWindows4 + 6) {
    const int n = kWindowCounts[id - kWindows4];
    if (IWallViewLink* wall = frame ? frame->WallView() : nullptr) wall->SetWindowCount(n);
    // Stored even when there is no wall to change.
    StoreWindowCount(n);
    return;
  }
  switch (id) {
    case kStartAll:
      if (IDeviceListPaneLink* pane = DeviceListPaneLink()) pane->StartAllDevices("");
      break;
    case kStopAll:
      if (IDeviceListPaneLink* pane = DeviceListPaneLink()) pane->StopAll(TRUE);
      break;
    case kSystemSettings:
      RunSystemSettings();
      break;
    case kHistory:
      StartProgram("QivPlayer.exe");
      break;
    case kAbout: {
      CAboutDlg about(frame);
      about.DoModal();
      break;
    }
    case kFullScreen:
      if (frame) frame->ToggleFullScreen();
      break;
    default:
      break;
  }
}

void CMyPlayCtrolView::RunSystemSettings() {
  if (!g_settingsRunner || g_settingsRunner() != IDOK) return;
  CMainFrame* frame = Frame();
  if (IWallViewLink* wall = frame ? frame->WallView() : nullptr) wall->ApplyStretchSetting();
}

void CMyPlayCtrolView::OnDraw(CDC*) {}
