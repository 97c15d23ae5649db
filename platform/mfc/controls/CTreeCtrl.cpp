/*
 * Wraps a tree view window, sending TVM_ messages to m_hWnd and passing HTREEITEM handles in and
 * out. The items live in the window, so a handle is good only until its item is deleted. Walking
 * calls all go through GetNextItem, and inserting calls end in the overload that fills the whole
 * structure. Property calls fill a TVITEMW whose mask says which fields count, with TVIF_HANDLE
 * marking hItem as the target. Text is UTF-16 towards the control and UTF-8 towards callers.
 */
#include "mfc/controls/CTreeCtrl.h"

#include <vector>

#include "mfc/gdi/CImageList.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
// Item and Param hold the casts between item handles and message values, so the methods below stay
// free of them.
HTREEITEM Item(LRESULT result) { return reinterpret_cast<HTREEITEM>(result); }
LPARAM Param(HTREEITEM item) { return reinterpret_cast<LPARAM>(item); }
}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTreeView32", nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
  // Only TVIF_TEXT is set, so the zeros passed for images, state and param are ignored, not stored
  // as choices.
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0,
                    0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage,
                                UINT state, UINT stateMask, LPARAM param, HTREEITEM parent,
                                HTREEITEM after) {
  std::wstring wide = AfxWide(text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  // The control reads only the fields whose bits are set here; a value passed without its bit has
  // no effect.
  insert.item.mask = mask;
  insert.item.pszText = text == LPSTR_TEXTCALLBACKA ? LPSTR_TEXTCALLBACKW : &wide[0];
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = param;
  // Null means the insertion failed.
  return Item(::SendMessageW(m_hWnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Deleting an item takes its whole subtree with it, so handles to its descendants go stale too.
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_DELETEITEM, 0, Param(item)));
}
// TVI_ROOT stands for the invisible parent of the top-level items, so deleting it empties the
// tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return Item(::SendMessageW(m_hWnd, TVM_GETNEXTITEM, code, Param(item)));
}
// Gives the first top-level item, or null for an empty tree. Other top-level items are reached
// with GetNextSiblingItem.
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
// Null clears the selection.
BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SELECTITEM, TVGN_CARET, Param(item)));
}
// Only draws the item as a drop target; the selection stays as it was. Null removes the highlight.
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SELECTITEM, TVGN_DROPHILITE, Param(item)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  std::vector<wchar_t> text(1024, L'\0');
  TVITEMW info{};
  info.mask = TVIF_TEXT | TVIF_HANDLE;
  info.hItem = item;
  info.pszText = text.data();
  // Counts the terminator, so at most 1023 characters come back.
  info.cchTextMax = static_cast<int>(text.size());
  if (!::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return CString();
  // Uses info.pszText because the control may redirect it to another string instead of writing
  // into the buffer.
  return AfxUtf8(info.pszText);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
  std::wstring wide = AfxWide(text);
  TVITEMW info{};
  info.mask = TVIF_TEXT | TVIF_HANDLE;
  info.hItem = item;
  info.pszText = &wide[0];
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  // Zeroed first, so a failed query returns 0. An item whose stored value is 0 looks the same.
  TVITEMW info{};
  info.mask = TVIF_PARAM | TVIF_HANDLE;
  info.hItem = item;
  ::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
  return static_cast<DWORD_PTR>(info.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEMW info{};
  info.mask = TVIF_PARAM | TVIF_HANDLE;
  info.hItem = item;
  info.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  TVITEMW info{};
  info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  info.hItem = item;
  // On failure both output arguments keep the values the caller gave them.
  if (!::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) return FALSE;
  image = info.iImage;
  selectedImage = info.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEMW info{};
  // Both image bits are set, so both indexes are replaced. To change just one, read the pair with
  // GetItemImage first.
  info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  info.hItem = item;
  info.iImage = image;
  info.iSelectedImage = selectedImage;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

// mask limits which state bits are asked for, as in the state image query made by GetCheck.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  return static_cast<UINT>(::SendMessageW(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEMW info{};
  info.mask = TVIF_STATE | TVIF_HANDLE;
  info.hItem = item;
  info.state = state;
  // Only bits in mask change. With mask TVIS_BOLD, a state of 0 clears bold and leaves the other
  // bits alone.
  info.stateMask = mask;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
  // The check box is a state image whose index sits in bits 12 to 15: 1 is unchecked, 2 is
  // checked. So 0x2000 gives 2, less 1 is 1, hence TRUE; 0x1000 gives 0, hence FALSE. An item with
  // no state image wraps round to the largest UINT and is also FALSE.
  return ((GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  // The mirror of GetCheck: index 2 becomes 0x2000 and index 1 becomes 0x1000. The mask keeps the
  // other state bits, such as selection, unchanged.
  return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_EXPAND, code, Param(item)));
}
// Looks for a real child, so an item that merely shows an expand button gives FALSE until
// something is inserted under it.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(::SendMessageW(m_hWnd, TVM_GETCOUNT, 0, 0)); }

// The message takes its item through the rectangle: the handle is written over the start of rect,
// and the control replaces it with coordinates. rect must therefore point to writable storage.
// FALSE means the item is not visible, and rect then holds no usable coordinates.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

// point is in client coordinates. Null means no item was hit; flags, when wanted, tells which part
// or which side was.
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  HTREEITEM item = Item(::SendMessageW(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (flags) *flags = info.flags;
  return item;
}

// Expands parents or scrolls as needed. FALSE is not a failure sign: the control also answers zero
// when it had to expand items or had nothing to scroll.
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_ENSUREVISIBLE, 0, Param(item)));
}
BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TVM_SORTCHILDREN, 0, Param(item)));
}
// which picks the normal or the state list (TVSIL_NORMAL, TVSIL_STATE). The tree does not destroy
// a list set here, so the list must outlive its use and be released by its owner.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int which) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(
      m_hWnd, TVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list->GetSafeHandle()))));
}
CImageList* CTreeCtrl::GetImageList(int which) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessageW(m_hWnd, TVM_GETIMAGELIST, static_cast<WPARAM>(which), 0)));
}
