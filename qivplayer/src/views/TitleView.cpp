/*
 * Turns clicks on a black form into window commands for the main frame, which is looked up anew
 * for each command. The buttons come from the dialog template and are bound to their members
 * during the form's first update; pictures, texts and tips can be set only after that, while the
 * layout goes by control id and may run earlier. m_restoreLook remembers which of its two looks
 * the middle button shows and is changed only in ToggleMaximize, which the button and a double
 * click share.
 */
#include "views/TitleView.h"

#include "app/MainFrame.h"
#include "app/PlayerLang.h"
#include "res/Resource.h"
#include "views/QivPlayerView.h"

IMPLEMENT_DYNCREATE(CTitleView, CFormView)

BEGIN_MESSAGE_MAP(CTitleView, CFormView)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(IDC_TITLE_MINIMIZE, &CTitleView::OnMinimize)
  ON_BN_CLICKED(IDC_TITLE_MAXIMIZE, &CTitleView::OnMaximize)
  ON_BN_CLICKED(IDC_TITLE_CLOSE, &CTitleView::OnClose)
END_MESSAGE_MAP()

CTitleView::CTitleView() : CFormView(IDD_TITLE) {}

void CTitleView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_TITLE_SPACER, m_spacer);
  DDX_Control(dx, IDC_TITLE_MINIMIZE, m_minimize);
  DDX_Control(dx, IDC_TITLE_MAXIMIZE, m_maximize);
  DDX_Control(dx, IDC_TITLE_CLOSE, m_close);
}

// Null when the parent frame is missing or of another class, so each caller tests the result
// before using it.
CMainFrame* CTitleView::Frame() const { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

CString CTitleView::TitleText() { return g_playerLang.GetText("#0023") + " " + kVersion; }

void CTitleView::OnInitialUpdate() {
  // The base call comes first because it runs the data exchange that attaches the button members
  // to their windows; the calls below need those windows.
  CFormView::OnInitialUpdate();
  LayoutButtons();
  // The pictures are given as normal, pressed, hover and disabled: hovering shows the pressed
  // picture, and 0 means there is none for the disabled state.
  m_minimize.SetBitmaps(IDB_MINIMIZE, IDB_MINIMIZE_DOWN, IDB_MINIMIZE_DOWN, 0);
  if (m_restoreLook) {
    m_maximize.SetBitmaps(IDB_RESTORE, IDB_RESTORE_DOWN, IDB_RESTORE_DOWN, 0);
  } else {
    m_maximize.SetBitmaps(IDB_MAXIMIZE, IDB_MAXIMIZE_DOWN, IDB_MAXIMIZE_DOWN, 0);
  }
  m_close.SetBitmaps(IDB_CLOSE, IDB_CLOSE_DOWN, IDB_CLOSE_DOWN, 0);
  m_minimize.SetWindowText(g_playerLang.GetText("#0019"));
  m_maximize.SetWindowText(g_playerLang.GetText("#0020"));
  m_close.SetWindowText(g_playerLang.GetText("#0022"));
  // A new document runs this again: the tips are made once.
  if (!m_tips.m_hWnd && m_tips.Create(this)) {
    m_tips.Activate(TRUE);
    m_tips.AddTool(&m_minimize, g_playerLang.GetText("#0019"));
    m_tips.AddTool(&m_maximize, g_playerLang.GetText(m_restoreLook ? "#0021" : "#0020"));
    m_tips.AddTool(&m_close, g_playerLang.GetText("#0022"));
  }
}

// Works on the template's controls, which exist before the buttons are bound at the first
// update.
void CTitleView::LayoutButtons() {
  CWnd* spacer = GetDlgItem(IDC_TITLE_SPACER);
  CWnd* buttons[] = {GetDlgItem(IDC_TITLE_MINIMIZE), GetDlgItem(IDC_TITLE_MAXIMIZE),
                     GetDlgItem(IDC_TITLE_CLOSE)};
  if (!spacer || !buttons[0] || !buttons[1] || !buttons[2]) return;
  CRect client;
  GetClientRect(&client);
  CRect sizes[3];
  int widths = 0;
  for (int i = 0; i < 3; ++i) {
    buttons[i]->GetClientRect(&sizes[i]);
    widths += sizes[i].Width();
  }
  // The buttons are packed against the right edge at their own sizes and the spacer takes the
  // rest. With three buttons 20 wide in a client of 800, x starts at 740 and the buttons land at
  // 740, 760 and 780.
  int x = client.right - widths;
  spacer->MoveWindow(0, 0, x, client.bottom);
  for (int i = 0; i < 3; ++i) {
    buttons[i]->MoveWindow(x, 0, sizes[i].Width(), sizes[i].Height());
    x += sizes[i].Width();
  }
}

void CTitleView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  // A size message can come before the template's controls exist, and a minimised window reports 0
  // by 0; neither can be laid out.
  if (cx > 0 && cy > 0 && GetDlgItem(IDC_TITLE_SPACER)) LayoutButtons();
}

// The frame's maximised flag comes from its last size change; the look follows only the
// toggles made here.
void CTitleView::ToggleMaximize() {
  CMainFrame* frame = Frame();
  if (!frame) return;
  // The videos are hidden before ShowWindow, which changes the frame's size while it runs.
  if (CQivPlayerView* wall = frame->GetWall()) wall->HideAllPanes();
  if (frame->m_maximized) {
    frame->ShowWindow(SW_RESTORE);
    m_restoreLook = 0;
    m_maximize.SetBitmaps(IDB_MAXIMIZE, IDB_MAXIMIZE_DOWN, IDB_MAXIMIZE_DOWN, 0);
    if (m_tips.m_hWnd) m_tips.UpdateTipText(g_playerLang.GetText("#0020"), &m_maximize);
  } else {
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    m_restoreLook = 1;
    m_maximize.SetBitmaps(IDB_RESTORE, IDB_RESTORE_DOWN, IDB_RESTORE_DOWN, 0);
    if (m_tips.m_hWnd) m_tips.UpdateTipText(g_playerLang.GetText("#0021"), &m_maximize);
  }
}

void CTitleView::OnMinimize() {
  if (CMainFrame* frame = Frame()) frame->ShowWindow(SW_MINIMIZE);
}

void CTitleView::OnMaximize() { ToggleMaximize(); }

// Nothing is asked: the program ends as for any closed main frame.
void CTitleView::OnClose() {
  // The frame takes its child windows down with it, so nothing here may use this view after the
  // call.
  if (CMainFrame* frame = Frame()) frame->DestroyWindow();
}

// The system moves the window while the button is held, as if the caption had been pressed.
void CTitleView::OnLButtonDown(UINT flags, CPoint point) {
  if (CMainFrame* frame = Frame()) {
    POINT screen = point;
    ClientToScreen(&screen);
    // Non-client messages carry screen coordinates, hence the conversion. Posting lets this
    // handler return before the system's move loop starts.
    frame->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
  }
  CFormView::OnLButtonDown(flags, point);
}

void CTitleView::OnLButtonDblClk(UINT flags, CPoint point) {
  ToggleMaximize();
  CFormView::OnLButtonDblClk(flags, point);
}

HBRUSH CTitleView::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
}

BOOL CTitleView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  return TRUE;
}

void CTitleView::OnDraw(CDC* dc) {
  CBitmap logo;
  if (logo.LoadBitmap(IDB_LOGO)) {
    BITMAP info{};
    logo.GetBitmap(&info);
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* old = source.SelectObject(&logo);
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchBlt(10, 0, 32, 22, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The old bitmap goes back first, since a bitmap still selected into a device context cannot
    // be deleted when logo goes out of scope.
    source.SelectObject(old);
  }
  CRect text;
  GetClientRect(&text);
  // The logo ends at 10 + 32 = 42, so the text starts one pixel further right, whether or not the
  // logo was loaded.
  text.left = 43;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(200, 200, 250));
  dc->DrawText(TitleText(), &text, DT_LEFT | DT_TOP);
}

BOOL CTitleView::PreTranslateMessage(MSG* msg) {
  // The tip control learns of mouse moves over the buttons only through the messages relayed to it
  // here.
  if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
  return CFormView::PreTranslateMessage(msg);
}
