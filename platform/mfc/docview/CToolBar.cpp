/*
 * Drives a Win32 tool bar control and leaves the buttons in it: queries and changes are messages
 * to the window, while the object keeps the bitmap, the image size and the bar's own styles and
 * borders. The window comes first, then the sizes, the bitmap and the buttons; LoadToolBar runs
 * the last three in that order from one resource id. Command updates go through OnUpdateCmdUI,
 * which lets the target enable or check each button by its command id.
 */
#include "mfc/docview/CToolBar.h"

#include <cstring>

#include "mfc/app/CCmdUI.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/app/ResourceChain.h"
#include "mfc/core/TextEdge.h"
#include "mfc/docview/ToolBarResource.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// A tool bar button as an update handler sees it.
class CToolCmdUI : public CCmdUI {
 public:
  // TB_ENABLEBUTTON and TB_CHECKBUTTON take the command id, not the button's index.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    ::SendMessageW(m_pOther->m_hWnd, TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
  }
  void SetCheck(int check) override {
    ::SendMessageW(m_pOther->m_hWnd, TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0));
  }
  // Empty so that an update handler shared with a menu item can set a text without changing the
  // button.
  void SetText(const char*) override {}
};

}  // namespace

CToolBar::CToolBar() = default;

// m_control borrows the bar's handle in GetToolBarCtrl. Clearing it leaves the member's
// destructor, which runs after this body, no window to act on.
CToolBar::~CToolBar() { m_control.m_hWnd = nullptr; }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

// The borders are stored before the window is made and count later in CalcFixedLayout.
// TB_BUTTONSTRUCTSIZE must reach the control before any bitmap or button is added, as it tells the
// control which TBBUTTON layout the caller uses.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
  // Bar styles (CBRS_*) share bits with window and control styles: keep them apart.
  m_dwStyle = style & (0xFFFF | CBRS_GRIPPER);
  // Tool tips are asked for with a bar style but made by the control, so CBRS_TOOLTIPS is
  // translated into the control's own flag.
  const DWORD windowStyle = (style & ~(0xFFFFul | CBRS_GRIPPER)) | (ctrlStyle & 0xFFFF) |
                            CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER |
                            ((style & CBRS_TOOLTIPS) ? TBSTYLE_TOOLTIPS : 0);
  m_cxLeftBorder = borders.left;
  m_cyTopBorder = borders.top;
  m_cxRightBorder = borders.right;
  m_cyBottomBorder = borders.bottom;
  if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, windowStyle | WS_CHILD, CRect(0, 0, 0, 0),
                      parent, id)) {
    return FALSE;
  }
  ::SendMessageW(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SetOwner(parent);
  return TRUE;
}

// The sizes go first because LoadBitmap divides by the image width and the control wants its image
// size before bitmaps are added. Buttons are 7 larger than their images each way: 16 by 15 gives
// 23 by 22. A later step that fails leaves the earlier ones in force.
BOOL CToolBar::LoadToolBar(UINT id) {
  AfxToolBarLayout layout;
  if (!AfxLoadToolBarLayout(id, layout)) return FALSE;
  SetSizes(CSize(layout.width + 7, layout.height + 7), CSize(layout.width, layout.height));
  if (!LoadBitmap(id)) return FALSE;
  return SetButtons(layout.ids.data(), static_cast<int>(layout.ids.size()));
}

BOOL CToolBar::LoadBitmap(UINT id) {
  if (!m_bitmap.LoadBitmap(id)) return FALSE;
  BITMAP info{};
  m_bitmap.GetBitmap(&info);
  // With a null instance the second field is a bitmap handle rather than a resource id. The bitmap
  // is held in m_bitmap so that the handle outlives this call.
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(static_cast<HBITMAP>(m_bitmap))};
  // A strip 128 wide with images of 16 holds 8; a width of 0 gives 0 instead of a division by
  // zero.
  const int count = m_imageSize.cx > 0 ? info.bmWidth / m_imageSize.cx : 0;
  return ::SendMessageW(m_hWnd, TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add)) != -1;
}

// Removes the old buttons first, so a count of 0 empties the bar and succeeds. If an addition
// fails, the buttons added before it stay.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!ids || count < 0) return FALSE;
  while (::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0) > 0) ::SendMessageW(m_hWnd, TB_DELETEBUTTON, 0, 0);
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    if (ids[i] == ID_SEPARATOR) {
      button.fsStyle = TBSTYLE_SEP;
      button.iBitmap = 8;  // separator width
    } else {
      button.idCommand = static_cast<int>(ids[i]);
      // Separators take no image: for a button, a separator and a button the images are 0 and 1,
      // so the bitmap needs no blank cell between them.
      button.iBitmap = image++;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = TBSTYLE_BUTTON;
    }
    if (!::SendMessageW(m_hWnd, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button))) return FALSE;
  }
  return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_imageSize = image;
  ::SendMessageW(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(image.cx, image.cy));
  ::SendMessageW(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(button.cx, button.cy));
}

int CToolBar::GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }
int CToolBar::CommandToIndex(UINT id) const {
  return static_cast<int>(::SendMessageW(m_hWnd, TB_COMMANDTOINDEX, id, 0));
}

// An index the control refuses reads as a separator, which OnUpdateCmdUI then skips.
UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button{};
  if (!::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) {
    return ID_SEPARATOR;
  }
  return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
  ::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

// Packs the style into the low word and the state into the high word, with the enabled bit
// flipped. An enabled plain button thus gives 0, and a set TBSTATE_ENABLED bit in the high word
// means disabled.
UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON button{};
  ::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
  return MAKELONG(button.fsStyle, button.fsState ^ TBSTATE_ENABLED);
}

// Undoes the packing of GetButtonStyle, so a value read there can be written back; a high word of
// 0 enables the button. TBIF_BYINDEX makes the control take the number as a position, not a
// command id, and the mask leaves id, image and text alone.
void CToolBar::SetButtonStyle(int index, UINT style) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
  info.fsStyle = static_cast<BYTE>(LOWORD(style));
  info.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
  ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

// For a separator iBitmap is a width, not an image number. The style is packed as in
// GetButtonStyle.
void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON button{};
  ::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
  id = static_cast<UINT>(button.idCommand);
  style = MAKELONG(button.fsStyle, button.fsState ^ TBSTATE_ENABLED);
  image = button.iBitmap;
}

// Replaces id, style, state and image together, so a high word of 0 in style also clears a check
// mark.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
  info.idCommand = static_cast<int>(id);
  info.fsStyle = static_cast<BYTE>(LOWORD(style));
  info.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
  info.iImage = image;
  ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

BOOL CToolBar::SetButtonText(int index, const char* text) {
  // A local copy that is not const, because pszText is a pointer to writable text; it lives until
  // the message has returned.
  std::wstring wide = AfxWide(text);
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = &wide[0];
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(&info)));
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  // Set on each call, so the wrapper follows the bar's current window, or null before creation.
  // The reference is good only as long as the bar itself.
  m_control.m_hWnd = m_hWnd;
  return m_control;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL horizontal) {
  int height = m_nHeight;
  // A negative m_nHeight means the height is measured: buttons 22 high with borders of 2 and 2
  // give 26. A height set by the caller is used as it is, without borders added.
  if (height < 0) {
    const LRESULT button = ::SendMessageW(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
    height = HIWORD(button) + m_cyTopBorder + m_cyBottomBorder;
  }
  return horizontal ? CSize(32767, height) : CSize(height, 32767);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI item;
  item.m_pOther = this;
  // The count is read once, so update handlers should not add or remove buttons during the loop.
  item.m_nIndexMax = static_cast<UINT>(GetCount());
  for (item.m_nIndex = 0; item.m_nIndex < item.m_nIndexMax; ++item.m_nIndex) {
    const UINT id = GetItemID(static_cast<int>(item.m_nIndex));
    if (id == ID_SEPARATOR) continue;
    item.m_nID = id;
    item.DoUpdate(target, disableIfNoHandler);
  }
}
