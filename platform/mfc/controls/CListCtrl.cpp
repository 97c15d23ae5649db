/*
 * Puts a UTF-8 interface over the wide SysListView32 control. On the way in, narrow item, column
 * and find structures are copied into their wide twins and the text pointer is replaced by
 * converted text; on the way out, text is read into a wide buffer and converted back. The shorter
 * InsertItem, SetItem and InsertColumn forms fill a structure and pass it to the overload that
 * takes a pointer, where the message is sent. Item data and check marks build on the item and
 * state calls.
 */
#include "mfc/controls/CListCtrl.h"

#include <cstring>
#include <string>
#include <vector>

#include "mfc/gdi/CImageList.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// A narrow item's text as the wide control takes it.
struct WideText {
  // The callback marker is a special pointer value, not a string, so it must be recognised before
  // any conversion tries to read it. A null text leaves the pointer null. Otherwise the pointer
  // refers to this object's own storage, so the object must outlive the message that uses it and
  // must not be copied.
  explicit WideText(const char* text) {
    if (text == LPSTR_TEXTCALLBACKA) {
      pointer = LPSTR_TEXTCALLBACKW;
    } else if (text) {
      storage = AfxWide(text);
      pointer = &storage[0];
    }
  }
  std::wstring storage;
  LPWSTR pointer = nullptr;
};

LVITEMW WideItem(const LVITEMA& item, WideText& text) {
  LVITEMW wide{};
  // The narrow and wide item structures have the same layout and differ just in the character type
  // of pszText, so a byte copy carries over the other fields. The text pointer copied with them
  // still refers to UTF-8 and must be replaced before sending.
  memcpy(&wide, &item, sizeof wide);
  // Without LVIF_TEXT the control ignores the text, so no pointer is passed on.
  wide.pszText = (item.mask & LVIF_TEXT) ? text.pointer : nullptr;
  return wide;
}

void CopyOut(const CString& text, char* buffer, int size) {
  // Tests the sign before the cast; a negative size would otherwise turn into a huge size_t.
  if (size > 0) AfxCopyUtf8(buffer, static_cast<size_t>(size), text);
}

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysListView32", nullptr, style, rect, parent, id);
}

// The zero mask makes the control replace the whole extended style and return the old one. To add
// a single flag, combine it with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  return static_cast<DWORD>(::SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
}
DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(::SendMessageW(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem) {
  LVCOLUMNA info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.fmt = format;
  info.pszText = const_cast<char*>(heading);
  // A width or sub-item of -1 means not given: its mask bit stays clear and the control uses its
  // own default.
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return InsertColumn(column, &info);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMNA* info) {
  LVCOLUMNW wide{};
  memcpy(&wide, info, sizeof(LVCOLUMNA) < sizeof wide ? sizeof(LVCOLUMNA) : sizeof wide);
  // Kept in a named variable because wide.pszText points into it until the message has been
  // handled.
  const std::wstring heading = AfxWide(info->pszText);
  wide.pszText = (info->mask & LVCF_TEXT) ? const_cast<LPWSTR>(heading.c_str()) : nullptr;
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                                         reinterpret_cast<LPARAM>(&wide)));
}

BOOL CListCtrl::DeleteColumn(int column) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(column), 0));
}
BOOL CListCtrl::SetColumnWidth(int column, int width) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width));
}
int CListCtrl::GetColumnWidth(int column) const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}
CWnd* CListCtrl::GetHeaderCtrl() const {
  return FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)));
}

int CListCtrl::InsertItem(int item, const char* text) {
  return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int item, const char* text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}
int CListCtrl::InsertItem(UINT mask, int item, const char* text, UINT state, UINT stateMask,
                          int image, LPARAM param) {
  LVITEMA info{};
  info.mask = mask;
  info.iItem = item;
  info.pszText = const_cast<char*>(text);
  info.state = state;
  info.stateMask = stateMask;
  info.iImage = image;
  info.lParam = param;
  return InsertItem(&info);
}
int CListCtrl::InsertItem(const LVITEMA* item) {
  // Must stay alive until SendMessageW returns, since the wide item borrows its text pointer.
  WideText text(item->pszText);
  LVITEMW wide = WideItem(*item, text);
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&wide)));
}

BOOL CListCtrl::SetItem(const LVITEMA* item) {
  WideText text(item->pszText);
  LVITEMW wide = WideItem(*item, text);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&wide)));
}

BOOL CListCtrl::SetItem(int item, int subItem, UINT mask, const char* text, int image, UINT state,
                        UINT stateMask, LPARAM param) {
  LVITEMA info{};
  info.mask = mask;
  info.iItem = item;
  info.iSubItem = subItem;
  info.pszText = const_cast<char*>(text);
  info.iImage = image;
  info.state = state;
  info.stateMask = stateMask;
  info.lParam = param;
  return SetItem(&info);
}

BOOL CListCtrl::GetItem(LVITEMA* item) const {
  LVITEMW wide{};
  memcpy(&wide, item, sizeof wide);
  // Each wide character needs at least one UTF-8 byte, so cchTextMax wide characters plus a zero
  // can fill the caller's byte buffer. A size of zero or less still gives a small valid buffer.
  std::vector<wchar_t> text(static_cast<size_t>(item->cchTextMax > 0 ? item->cchTextMax : 1) + 1, L'\0');
  if (item->mask & LVIF_TEXT) {
    wide.pszText = text.data();
    wide.cchTextMax = static_cast<int>(text.size());
  }
  if (!::SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&wide))) return FALSE;
  // The copy back overwrites the whole structure, including the text fields, which now describe
  // the local wide buffer. The caller's pointer and size are saved first and restored after it, or
  // the caller would be left with a pointer to freed memory.
  char* buffer = item->pszText;
  const int size = item->cchTextMax;
  memcpy(item, &wide, sizeof wide);
  item->pszText = buffer;
  item->cchTextMax = size;
  // Reads through wide.pszText and not the local buffer, because the control may point that field
  // at its own text instead of copying.
  if (item->mask & LVIF_TEXT) CopyOut(AfxUtf8(wide.pszText ? wide.pszText : L""), buffer, size);
  return TRUE;
}

// The row travels in wParam, so the structure needs just the sub-item and the text.
BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
  WideText wide(text);
  LVITEMW info{};
  info.iSubItem = subItem;
  info.pszText = wide.pointer;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(&info)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  // The control tells only how much it copied: grow the buffer until the text fits.
  for (int size = 256;; size *= 4) {
    std::vector<wchar_t> text(static_cast<size_t>(size), L'\0');
    LVITEMW info{};
    info.iSubItem = subItem;
    info.pszText = text.data();
    info.cchTextMax = size;
    const int copied = static_cast<int>(::SendMessageW(
        m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
    // A count of size - 1 may mean a cut text, so it is tried again. A text of 300 characters
    // fills 255 of the first 256, then returns 300 from a buffer of 1024. Growth stops at
    // 1,048,576 characters, where whatever was copied is returned.
    if (copied < size - 1 || size >= (1 << 20)) return AfxUtf8(text.data(), copied);
  }
}

int CListCtrl::GetItemText(int item, int subItem, char* buffer, int size) const {
  CopyOut(GetItemText(item, subItem), buffer, size);
  // Counts the UTF-8 bytes that reached the buffer, which may be fewer than the full text has.
  return buffer && size > 0 ? static_cast<int>(strlen(buffer)) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  // With LVIF_PARAM as the mask, the null text and the zeros are ignored and the rest of the item
  // keeps its values.
  return SetItem(item, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  // Zeroed beforehand, so a failed read gives 0, the same as an item whose data is 0.
  LVITEMW info{};
  info.mask = LVIF_PARAM;
  info.iItem = item;
  ::SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
  return static_cast<DWORD_PTR>(info.lParam);
}

// Changes just the state bits named in mask. An item of -1 applies the change to every item.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEMW info{};
  info.state = state;
  info.stateMask = mask;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(&info)));
}
UINT CListCtrl::GetItemState(int item, UINT mask) const {
  return static_cast<UINT>(::SendMessageW(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}
BOOL CListCtrl::SetCheck(int item, BOOL check) {
  // The check box is a state image, 1 for unchecked and 2 for checked; the macro shifts that index
  // into bits 12 and up, so checked is 0x2000.
  return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}
BOOL CListCtrl::GetCheck(int item) const {
  // Undoes the shift: 0x2000 gives 2, less 1 is 1, so TRUE. An item with no state image gives 0,
  // and the unsigned subtraction wraps to a large value, so FALSE.
  return ((GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}
int CListCtrl::GetItemCount() const { return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
BOOL CListCtrl::DeleteItem(int item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(item), 0));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0)); }
int CListCtrl::GetNextItem(int item, int flags) const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(item), flags));
}
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  // A position is the row index plus one, so that row 0 differs from null, which marks the end.
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(first) + 1);
}
// Looks up the following selected row before returning the current one. With rows 0 and 3
// selected, position 1 returns 0 and becomes 4; that returns 3 and becomes null. Deleting the
// returned row during the walk shifts later rows and makes the stored position stale. The position
// must not be null on entry: that would return -1 and restart the walk.
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  const int item = static_cast<int>(reinterpret_cast<INT_PTR>(position)) - 1;
  const int next = GetNextItem(item, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(next) + 1);
  return item;
}
UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(::SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}
int CListCtrl::GetSelectionMark() const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
}
int CListCtrl::SetSelectionMark(int item) {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_SETSELECTIONMARK, 0, item));
}
BOOL CListCtrl::EnsureVisible(int item, BOOL partialOk) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
}
BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const {
  // The message reads the wanted part of the item from the left field before it writes the
  // rectangle.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(rect)));
}
BOOL CListCtrl::GetSubItemRect(int item, int subItem, int area, CRect& rect) const {
  // The input travels inside the output rectangle: the one-based sub-item in top and the wanted
  // area in left. Both are overwritten on success.
  rect.top = subItem;
  rect.left = area;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
}
// The point is in client coordinates. The result is -1 when no item is hit, and the flags then
// tell where the point lies.
int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
int CListCtrl::FindItem(const LVFINDINFOA* find, int start) const {
  LVFINDINFOW wide{};
  memcpy(&wide, find, sizeof wide);
  // Named so that the wide search text outlives the message. The other search fields pass through
  // unchanged by the byte copy.
  const std::wstring text = AfxWide(find->psz);
  wide.psz = find->psz ? text.c_str() : nullptr;
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_FINDITEMW, static_cast<WPARAM>(start),
                                         reinterpret_cast<LPARAM>(&wide)));
}
// The compare function receives the data values of two items, not their indexes, so set them with
// SetItemData before sorting. The extra data argument is passed to it as the third parameter.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
}
// Returns a wrapper for the list that was attached before under the same kind.
CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(
      m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list->GetSafeHandle()))));
}
CImageList* CListCtrl::GetImageList(int which) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessageW(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(which), 0)));
}
BOOL CListCtrl::SetBkColor(COLORREF color) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(::SendMessageW(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)));
}
BOOL CListCtrl::SetTextColor(COLORREF color) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
int CListCtrl::GetCountPerPage() const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
}
// Marks the rows for repainting; they are drawn when the window next handles a paint message.
BOOL CListCtrl::RedrawItems(int first, int last) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
}
BOOL CListCtrl::Update(int item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_UPDATE, static_cast<WPARAM>(item), 0));
}
int CListCtrl::GetStringWidth(const char* text) const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0,
                                         reinterpret_cast<LPARAM>(AfxWide(text).c_str())));
}
