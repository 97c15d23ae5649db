/*
 * Wraps a tab control window, turning calls into TCM_ messages to m_hWnd. Text crosses an encoding
 * border here: it is widened to UTF-16 on the way in and turned back to UTF-8 on the way out. Tabs
 * are named by zero-based index, so inserting or deleting one shifts the indexes of those after
 * it.
 */
#include "mfc/controls/CTabCtrl.h"

#include "mfc/gdi/CImageList.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTabControl32", nullptr, style, rect, parent, id);
}

// Returns the index of the new tab, or -1 on failure.
int CTabCtrl::InsertItem(int index, const char* text) {
  std::wstring wide = AfxWide(text);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  // pszText is not const, hence the pointer to the first character. wide must outlive the
  // SendMessageW call that reads it.
  item.pszText = &wide[0];
  return static_cast<int>(::SendMessageW(m_hWnd, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(&item)));
}

int CTabCtrl::InsertItem(int index, const char* text, int image) {
  std::wstring wide = AfxWide(text);
  TCITEMW item{};
  // The mask tells the control which fields to read; without TCIF_IMAGE it would ignore iImage.
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = &wide[0];
  item.iImage = image;
  return static_cast<int>(::SendMessageW(m_hWnd, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(&item)));
}

BOOL CTabCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(index), 0));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessageW(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0)); }
// Returns the previously selected index, or -1 if there was none. Selecting this way sends the
// parent no TCN_SELCHANGE, so the caller must switch pages itself.
int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(::SendMessageW(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }

CString CTabCtrl::GetItemText(int index) const {
  wchar_t text[256] = L"";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  // The count includes the terminator, so at most 255 characters come back.
  item.cchTextMax = 256;
  if (!::SendMessageW(m_hWnd, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) {
    return CString();
  }
  // Read through item.pszText, not text, because the control may point the field at its own string
  // instead of filling the buffer.
  return AfxUtf8(item.pszText);
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(rect)));
}
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
  ::SendMessageW(m_hWnd, TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
}
CSize CTabCtrl::SetItemSize(CSize size) {
  // Both sizes travel as width in the low word and height in the high word: 80 by 24 is packed as
  // 0x00180050, and the previous size is unpacked the same way.
  const LRESULT previous = ::SendMessageW(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  return CSize(LOWORD(previous), HIWORD(previous));
}
// Returns the tab index or -1 for a miss; the control also writes the hit flags into info.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  return static_cast<int>(::SendMessageW(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
CImageList* CTabCtrl::SetImageList(CImageList* list) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessageW(m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list->GetSafeHandle()))));
}
