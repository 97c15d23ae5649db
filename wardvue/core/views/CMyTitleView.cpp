#include "views/CMyTitleView.h"

#include "app/AppGlobals.h"
#include "frame/CMainFrame.h"
#include "panelkit/skin/CButtonRect.h"
#include "res/resource.h"

namespace {

constexpr COLORREF kButtonColour = 0xFFFFFF;

}  // namespace

IMPLEMENT_DYNCREATE(CMyTitleView, CNewView)

BEGIN_MESSAGE_MAP(CMyTitleView, CNewView)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CMyTitleView::CMyTitleView() {
  m_bFrame = 1;
  m_nBkBitmap = IDB_VIEW_BACKGROUND;
}

void CMyTitleView::InitUI() {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  auto* title = new CButtonRect(0, 0, 21, 21, this, kTitle, kButtonColour);
  ReplaceButton(0, title);
  // The logo's 21 pixels hold no title, and its first paint is black on the bar's black band:
  // the title stands beside the logo as the button's label, in the button's white.
  title->DrawBkTips(IDB_TITLE_LOGO, nullptr, 0, 1);
  title->SetWindowTextO(MainWindowTitle(), 0);

  struct Plain {
    UINT id;
    int left;
    int right;
    UINT bitmap;
  } const plain[] = {{kMinimise, w - 120, w - 89, IDB_TITLE_MINIMISE},
                     {kScreenMode, w - 82, w - 51, IDB_TITLE_SCREEN_MODE},
                     {kClose, w - 44, w - 13, IDB_TITLE_CLOSE}};
  int slot = 1;
  for (const Plain& b : plain) {
    auto* button = new CButtonRect(b.left, 0, b.right, 21, this, b.id, kButtonColour);
    ReplaceButton(slot++, button);
    button->DrawBkTips(b.bitmap, "", 1, 1);
  }
  m_buttonsCreated = 1;
}

void CMyTitleView::OnSize(UINT type, int cx, int cy) {
  CNewView::OnSize(type, cx, cy);
  // The buttons follow the width; a view shrunk to nothing keeps the ones it has.
  if (m_buttonsCreated && cx >= 1 && cy > 0) InitUI();
}

CMainFrame* CMyTitleView::Frame() { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

void CMyTitleView::DoMsgId(UINT id) {
  CMainFrame* frame = Frame();
  if (!frame) return;
  switch (id) {
    case kMinimise:
      // Reachable again through the notification-area icon.
      frame->ShowWindow(SW_MINIMIZE);
      frame->ShowWindow(SW_HIDE);
      break;
    case kScreenMode:
      frame->ToggleScreenMode();
      break;
    case kClose:
      frame->OnExit();
      break;
    default:
      break;
  }
}

void CMyTitleView::OnDraw(CDC*) {}
