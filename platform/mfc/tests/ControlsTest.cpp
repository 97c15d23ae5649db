// Common controls of a windres-built template, tool and status bars of a frame, image lists,
// menus, tool tips and the file dialog: texts round-trip as UTF-8, notifications reach the
// handlers in their narrow form, pictures land where they should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/MfcWindows.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "ControlIds.h"

// Rectangles as text in failure messages.
inline void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

using namespace testing_support;

// Fills its rectangle with one flat colour, so that a capture of the button has a mean known
// beforehand.
class GreenButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    CDC* dc = CDC::FromHandle(item->hDC);
    dc->FillSolidRect(&item->rcItem, RGB(0, 160, 0));
  }
};

// Holds a wrapper for each control under test, the values exchanged with three of them, and a
// record of the notifications, which the tests read directly.
class ControlsDialog : public CDialog {
 public:
  ControlsDialog() : CDialog(IDD_CONTROLS) {}

  CListCtrl list;
  CTreeCtrl tree;
  CTabCtrl tab;
  CSpinButtonCtrl spin;
  CSliderCtrl slider;
  CDateTimeCtrl date;
  CIPAddressCtrl address;
  GreenButton drawn;
  CComboBox combo;
  // These three start values reach the controls when the dialog is created;
  // SmallControlsKeepTheirValues expects them there.
  int sliderValue = 30;
  CTime when{2024, 3, 9, 0, 0, 0};
  DWORD ip = 0xC0A80102;  // 192.168.1.2

  int itemChanges = 0;
  HTREEITEM selected = nullptr;
  std::string selectedText;

 protected:
  // Runs in both directions: m_bSaveAndValidate is false when the members fill the controls and
  // true when UpdateData(TRUE) reads them back. The DDX_Control lines come first, since slider is
  // used directly below.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_LIST, list);
    DDX_Control(dx, IDC_TREE, tree);
    DDX_Control(dx, IDC_TAB, tab);
    DDX_Control(dx, IDC_SPIN, spin);
    DDX_Control(dx, IDC_SLIDER, slider);
    DDX_Control(dx, IDC_DATE, date);
    DDX_Control(dx, IDC_IP, address);
    DDX_Control(dx, IDC_OWNERDRAW, drawn);
    DDX_Control(dx, IDC_COMBO, combo);
    // The range is set before DDX_Slider sends the position, as a track bar holds its position
    // within its range; reading back leaves the range alone.
    if (!dx->m_bSaveAndValidate) slider.SetRange(0, 100);
    DDX_Slider(dx, IDC_SLIDER, sliderValue);
    DDX_DateTimeCtrl(dx, IDC_DATE, when);
    DDX_IPAddress(dx, IDC_IP, ip);
  }
  void OnItemChanged(NMHDR*, LRESULT*) { ++itemChanges; }
  // Supplies the text of rows inserted with LPSTR_TEXTCALLBACKA. The structure is read in its
  // narrow form and the text is written as UTF-8 into the buffer it brings.
  void OnGetDispInfo(NMHDR* header, LRESULT*) {
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    // A request may be for something other than text, and then pszText is not to be written.
    if (info->item.mask & LVIF_TEXT) {
      lstrcpynA(info->item.pszText, "回调", info->item.cchTextMax);
    }
  }
  void OnSelChanged(NMHDR* header, LRESULT*) {
    auto* change = reinterpret_cast<NMTREEVIEWA*>(header);
    selected = change->itemNew.hItem;
    selectedText = static_cast<const char*>(tree.GetItemText(selected));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &ControlsDialog::OnItemChanged)
  ON_NOTIFY(LVN_GETDISPINFO, IDC_LIST, &ControlsDialog::OnGetDispInfo)
  ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &ControlsDialog::OnSelChanged)
END_MESSAGE_MAP()

class Controls : public ::testing::Test {
 protected:
  // Creates the dialog modeless, so the test body runs while the window exists; a failure here
  // keeps the body from running.
  void SetUp() override { ASSERT_TRUE(dialog.Create(IDD_CONTROLS)); }
  void TearDown() override { dialog.DestroyWindow(); }
  ControlsDialog dialog;
};

// Receives the item data of two rows, not their indexes. The difference gives the sign the sort
// needs and cannot overflow for the values used here, 10 to 30.
int CompareByData(LPARAM first, LPARAM second, LPARAM) {
  return static_cast<int>(first) - static_cast<int>(second);
}

TEST_F(Controls, ListReportViewHoldsTextsDataImagesAndNotifies) {
  CListCtrl& list = dialog.list;
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
            static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
  EXPECT_EQ(list.InsertColumn(0, "序号", LVCFMT_LEFT, 40), 0);
  EXPECT_EQ(list.InsertColumn(1, "设备名称", LVCFMT_LEFT, 90), 1);
  EXPECT_EQ(list.GetColumnWidth(1), 90);

  CImageList images;
  ASSERT_TRUE(images.Create(IDB_IMAGES, 16, 0, RGB(255, 0, 255)));
  EXPECT_EQ(images.GetImageCount(), 3);
  list.SetImageList(&images, LVSIL_SMALL);

  const char* names[] = {"大门 3", "Hall", "仓库"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.InsertItem(i, names[i], i), i);
    list.SetItemText(i, 1, names[i]);
    // Gives rows 0, 1 and 2 the data 30, 20 and 10, so sorting by data reverses them.
    list.SetItemData(i, static_cast<DWORD_PTR>(30 - i * 10));
  }
  // Stores no text: the control asks OnGetDispInfo when the text is needed.
  list.InsertItem(3, LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_STREQ(list.GetItemText(0, 1), "大门 3");
  EXPECT_STREQ(list.GetItemText(3, 0), "回调");  // asked from the handler, narrow and UTF-8
  // Room for 4 bytes and the terminator: the first character takes 3 bytes and the second would
  // need 6 in all.
  char shortBuffer[5];
  list.GetItemText(0, 0, shortBuffer, sizeof shortBuffer);
  EXPECT_STREQ(shortBuffer, "大");  // cut at a whole character

  // Filling the list may already have raised the count, so only the growth is checked.
  const int changesBefore = dialog.itemChanges;
  // Selected in the order 2, 0, yet the walk below returns them by row index.
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_GT(dialog.itemChanges, changesBefore);
  std::vector<int> chosen;
  for (POSITION at = list.GetFirstSelectedItemPosition(); at;) chosen.push_back(list.GetNextSelectedItem(at));
  EXPECT_EQ(chosen, (std::vector<int>{0, 2}));

  // The callback row has no data set for it, so it is removed before the rows are sorted by data.
  list.DeleteItem(3);
  list.SortItems(&CompareByData, 0);
  EXPECT_STREQ(list.GetItemText(0, 0), "仓库");
  EXPECT_EQ(list.GetItemData(0), 10u);
  LVITEMA item{};
  char text[32];
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  // The row inserted first is last after the sort and keeps its text and image 0.
  item.iItem = 2;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(list.GetItem(&item));
  EXPECT_STREQ(text, "大门 3");
  EXPECT_EQ(item.iImage, 0);
  // Takes the image list away from the control before the local images object destroys it.
  list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(Controls, TreeTextsAndNarrowSelectionNotice) {
  CTreeCtrl& tree = dialog.tree;
  HTREEITEM device = tree.InsertItem("摄像机 A1");
  HTREEITEM day = tree.InsertItem("M20130731", device);
  HTREEITEM file = tree.InsertItem("M20130731_102030.asf", day);
  tree.SetItemData(file, 77);
  EXPECT_EQ(tree.GetRootItem(), device);
  EXPECT_EQ(tree.GetChildItem(device), day);
  EXPECT_EQ(tree.GetParentItem(file), day);
  EXPECT_EQ(tree.GetNextSiblingItem(device), nullptr);
  EXPECT_EQ(tree.GetCount(), 3u);
  EXPECT_EQ(tree.GetItemData(file), 77u);
  EXPECT_TRUE(tree.ItemHasChildren(device));

  tree.Expand(device, TVE_EXPAND);
  tree.Expand(day, TVE_EXPAND);
  // The notification is sent during SelectItem, so the recorded selection can be checked at once
  // without waiting.
  ASSERT_TRUE(tree.SelectItem(file));
  EXPECT_EQ(tree.GetSelectedItem(), file);
  EXPECT_EQ(dialog.selected, file);
  EXPECT_EQ(dialog.selectedText, "M20130731_102030.asf");
  tree.SetItemText(device, "摄像机 B2");
  EXPECT_STREQ(tree.GetItemText(device), "摄像机 B2");
}

TEST_F(Controls, SmallControlsKeepTheirValues) {
  // Data exchange filled slider, date and address when the dialog was made.
  EXPECT_EQ(dialog.slider.GetPos(), 30);
  CTime shown;
  ASSERT_EQ(dialog.date.GetTime(shown), static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(shown.Format("%Y-%m-%d"), "2024-03-09");
  BYTE a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(dialog.address.GetAddress(a, b, c, d), 4);
  EXPECT_EQ(std::vector<int>({a, b, c, d}), (std::vector<int>{192, 168, 1, 2}));

  dialog.slider.SetPos(75);
  dialog.date.SetTime(CTime(2025, 12, 31, 0, 0, 0));
  dialog.address.SetAddress(10, 0, 0, 7);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.sliderValue, 75);
  EXPECT_EQ(dialog.when.Format("%Y-%m-%d"), "2025-12-31");
  EXPECT_EQ(dialog.ip, 0x0A000007u);
  dialog.address.ClearAddress();
  EXPECT_TRUE(dialog.address.IsBlank());

  dialog.tab.InsertItem(0, "列表");
  dialog.tab.InsertItem(1, "云台");
  dialog.tab.SetCurSel(1);
  EXPECT_EQ(dialog.tab.GetItemCount(), 2);
  EXPECT_EQ(dialog.tab.GetCurSel(), 1);
  EXPECT_STREQ(dialog.tab.GetItemText(1), "云台");

  dialog.spin.SetRange32(0, 7);
  // Setting the position also writes the number into the buddy window, checked below.
  dialog.spin.SetPos(5);
  EXPECT_EQ(dialog.spin.GetPos(), 5);
  EXPECT_EQ(GetText(dialog.GetDlgItem(IDC_SPIN_BUDDY)->m_hWnd), "5");
  EXPECT_EQ(dialog.spin.GetBuddy()->m_hWnd, dialog.GetDlgItem(IDC_SPIN_BUDDY)->m_hWnd);

  for (const char* item : {"B 系列", "H 系列"}) dialog.combo.AddString(item);
  EXPECT_EQ(dialog.combo.FindStringExact(-1, "H 系列"), 1);
  CString text;
  dialog.combo.GetLBText(0, text);
  EXPECT_STREQ(text, "B 系列");
}

TEST_F(Controls, OwnerDrawnButtonPaintsThroughDrawItem) {
  HWND button = dialog.drawn.m_hWnd;
  uint32_t mean = 0;
  // Each try forces a repaint and captures again, since the window may not be fully shown at the
  // first one.
  EXPECT_TRUE(WaitFor([&] {
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const Capture shot = CaptureWindow(button);
    mean = shot.MeanOf(2, 2, shot.width - 2, shot.height - 2);
    return mean == 0x00A000;
  }));
  EXPECT_EQ(mean, 0x00A000u);
}

TEST_F(Controls, ImageListLeavesTheMaskColourTransparent) {
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_IMAGES, 16, 0, RGB(255, 0, 255)));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  // The negative height makes the rows run from the top, so pixels[0] is the top left corner; 32
  // bits a pixel let each be read as one uint32_t.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = dc.SelectObject(target);
  dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
  images.Draw(&dc, 1, CPoint(0, 0), ILD_TRANSPARENT);
  // GDI may batch drawing, so it is flushed before the bitmap's memory is read directly.
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);            // the magenta border stays background
  // Index 8 * 16 + 8 = 136 is row 8, column 8, near the centre.
  EXPECT_EQ(pixels[8 * 16 + 8] & 0xFFFFFF, 0x00FF00u);   // the second image's green square
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  dc.SelectObject(previous);
  DeleteObject(target);
}

TEST_F(Controls, ToolTipTextsRoundTrip) {
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&dialog));
  CRect area(0, 0, 20, 20);
  ASSERT_TRUE(tips.AddTool(&dialog.drawn, "开始全部", &area, 1));
  EXPECT_EQ(tips.GetToolCount(), 1);
  EXPECT_STREQ(tips.GetText(&dialog.drawn, 1), "开始全部");
  tips.UpdateTipText("停止全部", &dialog.drawn, 1);
  EXPECT_STREQ(tips.GetText(&dialog.drawn, 1), "停止全部");
  tips.DestroyWindow();
}

TEST(Menus, AMenuResourceKeepsItsTexts) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MENU));
  CString text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_STREQ(text, "文件");
  // The popup still belongs to the loaded menu, so the test does not delete this wrapper.
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemID(0), static_cast<UINT>(ID_OPEN));
  // The text after the tab is the shortcut column; it must survive the round trip as part of the
  // string.
  popup->ModifyMenu(0, MF_BYPOSITION | MF_STRING, ID_OPEN, "打开\tCtrl+O");
  popup->GetMenuString(ID_OPEN, text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "打开\tCtrl+O");
}

TEST(FileDialogs, TheSeamAnswersInsteadOfAWindow) {
  // Answers are separated by | and used up one per dialog: the path goes to open, cancel to the
  // first DoModal of save.
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", "C:\\rec\\A1\\M20130731_102030.avi|cancel");
  CFileDialog open(TRUE, "avi", nullptr, OFN_HIDEREADONLY, "Record file (*.avi)|*.avi||");
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_STREQ(open.GetPathName(), "C:\\rec\\A1\\M20130731_102030.avi");
  EXPECT_STREQ(open.GetFileName(), "M20130731_102030.avi");
  EXPECT_STREQ(open.GetFileExt(), "avi");
  EXPECT_STREQ(open.GetFileTitle(), "M20130731_102030");
  CFileDialog save(FALSE);
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  EXPECT_EQ(save.DoModal(), IDCANCEL);  // nothing left: cancelled, still without a window
  // The variable belongs to the whole process, so it is cleared for later tests.
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", nullptr);
}

// A frame with a tool bar from a TOOLBAR resource, a status bar and a pane.
class BarFrame : public CFrameWnd {
 public:
  CToolBar tools;
  CStatusBar status;
  CWnd pane;
  std::vector<std::string> events;

  // A popup without border or caption has a client area of the full 300 by 200, which the layout
  // checks count on.
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    cs.style = WS_POPUP | WS_VISIBLE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = 300;
    cs.cy = 200;
    return CFrameWnd::PreCreateWindow(cs);
  }

 protected:
  int OnCreate(LPCREATESTRUCTA cs) {
    // Returning -1 makes the window's creation fail, which the tests see as a failed Create.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_PANE_ADDRESS, ID_INDICATOR_CAPS};
    // The steps run left to right and stop at the first failure; each bar must have its window
    // before its buttons or panes are set. AFX_IDW_PANE_FIRST marks the child that takes the space
    // the bars leave.
    if (!tools.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
        !tools.LoadToolBar(IDR_TOOLS) || !status.Create(this) ||
        !status.SetIndicators(indicators, 3) ||
        !pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                       AFX_IDW_PANE_FIRST)) {
      return -1;
    }
    status.SetPaneInfo(1, ID_PANE_ADDRESS, SBPS_NORMAL, 140);
    // The bars and the pane exist only now, so the layout is worked out again.
    RecalcLayout();
    return 0;
  }
  void OnToolA() { events.push_back("A"); }
  void OnToolB() { events.push_back("B"); }
  void OnUpdateToolC(CCmdUI* item) { item->Enable(FALSE); }
  // For a tool bar iItem is the command id, not the button index. TBDDRET_DEFAULT marks the arrow
  // as handled, so no command follows and "B" is not recorded.
  void OnDropDown(NMHDR* header, LRESULT* result) {
    events.push_back("dropdown " + std::to_string(reinterpret_cast<NMTOOLBARA*>(header)->iItem));
    *result = TBDDRET_DEFAULT;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_TOOL_A, &BarFrame::OnToolA)
  ON_COMMAND(ID_TOOL_B, &BarFrame::OnToolB)
  ON_UPDATE_COMMAND_UI(ID_TOOL_C, &BarFrame::OnUpdateToolC)
  ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &BarFrame::OnDropDown)
END_MESSAGE_MAP()

CRect InFrame(CWnd* window) {
  CRect rect;
  window->GetWindowRect(&rect);
  window->GetParent()->ScreenToClient(&rect);
  return rect;
}

TEST(Bars, ToolAndStatusBarsFrameThePaneAndFollowTheirHandlers) {
  auto* frame = new BarFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "bars"));
  CToolBar& tools = frame->tools;
  // Buttons A and B, a separator and C, at indexes 0 to 3.
  ASSERT_EQ(tools.GetCount(), 4);
  EXPECT_EQ(tools.GetItemID(0), static_cast<UINT>(ID_TOOL_A));
  EXPECT_EQ(tools.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
  EXPECT_EQ(tools.CommandToIndex(ID_TOOL_C), 3);

  const CRect toolRect = InFrame(&tools);
  const CRect statusRect = InFrame(&frame->status);
  const CRect paneRect = InFrame(&frame->pane);
  EXPECT_EQ(toolRect.top, 0);
  EXPECT_EQ(toolRect.Height(), tools.CalcFixedLayout(TRUE, TRUE).cy);
  EXPECT_EQ(statusRect.bottom, 200);
  EXPECT_EQ(paneRect, CRect(0, toolRect.bottom, 300, statusRect.top));

  // Update handlers: C is greyed by its handler; A and B have command handlers.
  tools.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(tools.GetToolBarCtrl().IsButtonEnabled(ID_TOOL_A));
  EXPECT_FALSE(tools.GetToolBarCtrl().IsButtonEnabled(ID_TOOL_C));

  // A click on A is a command; B with a drop-down arrow reports the arrow.
  tools.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  tools.SetButtonStyle(1, tools.GetButtonStyle(1) | TBBS_DROPDOWN);
  EXPECT_TRUE(tools.GetButtonStyle(1) & TBBS_DROPDOWN);
  CRect a, b;
  tools.GetItemRect(0, &a);
  tools.GetItemRect(1, &b);
  // The click is posted, so its handler runs later and the test waits for the event.
  PostClick(tools.m_hWnd, a.CenterPoint().x, a.CenterPoint().y);
  EXPECT_TRUE(WaitFor([&] { return !frame->events.empty(); }));
  // 3 pixels from the right edge lies on the arrow, not on the button's face.
  PostClick(tools.m_hWnd, b.right - 3, b.CenterPoint().y);
  EXPECT_TRUE(WaitFor([&] { return frame->events.size() >= 2; }));
  EXPECT_EQ(frame->events, (std::vector<std::string>{"A", "dropdown " + std::to_string(ID_TOOL_B)}));

  CStatusBar& status = frame->status;
  EXPECT_EQ(status.CommandToIndex(ID_PANE_ADDRESS), 1);
  status.SetPaneText(1, "本地 IP: 127.0.0.1");
  EXPECT_STREQ(status.GetPaneText(1), "本地 IP: 127.0.0.1");
  wchar_t shown[64] = L"";
  SendMessageW(status.m_hWnd, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(shown));
  EXPECT_STREQ(AfxUtf8(shown), "本地 IP: 127.0.0.1");
  CRect paneOne;
  status.GetItemRect(1, &paneOne);
  EXPECT_NEAR(paneOne.Width(), 140, 2);  // the control leaves its own border out
  frame->SetMessageText("就绪");
  EXPECT_STREQ(status.GetPaneText(0), "");  // SetMessageText writes the control directly
  SendMessageW(status.m_hWnd, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(shown));
  EXPECT_STREQ(AfxUtf8(shown), "就绪");

  frame->DestroyWindow();
}

TEST(Bars, TheIdleUpdateReachesEveryBarInsideTheMainWindowAndNoneOutside) {
  auto* main = new BarFrame;
  auto* other = new BarFrame;
  ASSERT_TRUE(main->Create(nullptr, "main"));
  ASSERT_TRUE(other->Create(nullptr, "other"));
  CToolBar deep;  // a bar two levels down, inside the main window's pane
  ASSERT_TRUE(deep.CreateEx(&main->pane, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
  ASSERT_TRUE(deep.LoadToolBar(IDR_TOOLS));
  // C starts enabled on all three bars, so a disabled state after OnIdle comes from the idle
  // update.
  for (CToolBar* bar : {&main->tools, &deep, &other->tools}) {
    ASSERT_TRUE(bar->GetToolBarCtrl().IsButtonEnabled(ID_TOOL_C));
  }

  CWinThread thread;
  thread.m_pMainWnd = main;
  thread.OnIdle(0);
  EXPECT_FALSE(main->tools.GetToolBarCtrl().IsButtonEnabled(ID_TOOL_C));
  EXPECT_FALSE(deep.GetToolBarCtrl().IsButtonEnabled(ID_TOOL_C));
  EXPECT_TRUE(other->tools.GetToolBarCtrl().IsButtonEnabled(ID_TOOL_C));
  // Cleared before main goes, because the frame deletes itself with its window.
  thread.m_pMainWnd = nullptr;
  // The bar is a local object inside main's pane, so its window is destroyed before its parent's.
  deep.DestroyWindow();
  main->DestroyWindow();
  other->DestroyWindow();
}

}  // namespace
