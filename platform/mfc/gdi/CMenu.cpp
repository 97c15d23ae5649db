/*
 * Wraps a menu handle and converts item texts between UTF-8 and the wide menu functions. Attach
 * enters the object in the permanent map and Detach takes it out; FromHandle asks that map first,
 * then the temporary one, and only then makes a new wrapper. The creating and loading calls
 * destroy the held menu before they attach the next, as Attach refuses to replace one.
 */
#include "mfc/gdi/CMenu.h"

#include "mfc/core/AfxState.h"
#include "mfc/window/CWnd.h"
#include "mfc/app/ResourceChain.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// Decides whether text is a string to convert. With MF_OWNERDRAW, MF_BITMAP or MF_SEPARATOR, or
// when the pointer is null or holds just a small integer (below 65536), the value must reach the
// system unchanged, because it does not point to text.
bool IsTextItem(UINT flags, const char* text) {
  return text && !IS_INTRESOURCE(text) &&
         !(flags & (MF_OWNERDRAW | MF_BITMAP | MF_SEPARATOR));
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

HMENU CMenu::GetSafeHmenu() const { return this ? m_hMenu : nullptr; }

CMenu* CMenu::FromHandlePermanent(HMENU menu) { return AfxLookupMenu(menu); }

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  if (CMenu* permanent = AfxLookupMenu(menu)) return permanent;
  AfxTempMap<CMenu>& temps = AfxGetThreadState().tempMenus;
  if (CMenu* found = temps.Find(menu)) return found;
  CMenu* object = new CMenu;
  object->m_hMenu = menu;
  return temps.Put(menu, object);
}

CMenu* CMenu::FindPermanentMenuOf(UINT itemId) { return AfxFindMenuHolding(itemId); }

BOOL CMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu) return FALSE;
  // The temporary entry goes first, so the handle is not left in both maps.
  AfxGetThreadState().tempMenus.Remove(menu);
  m_hMenu = menu;
  AfxMapMenu(menu, this);
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  // A temporary wrapper is not in the permanent map, so only the object registered for the handle
  // may remove the entry.
  if (menu && AfxLookupMenu(menu) == this) AfxUnmapMenu(menu);
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() {
  DestroyMenu();
  return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
  DestroyMenu();
  return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT id) {
  DestroyMenu();
  HINSTANCE module = AfxFindResourceHandle(id, RT_MENU);
  return Attach(::LoadMenuW(module, MAKEINTRESOURCEW(id)));
}

// Detach runs before the system call, so the map entry is gone by the time the handle becomes
// invalid.
BOOL CMenu::DestroyMenu() { return m_hMenu ? ::DestroyMenu(Detach()) : FALSE; }

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
  if (!IsTextItem(flags, text)) return ::AppendMenuW(m_hMenu, flags, id, reinterpret_cast<LPCWSTR>(text));
  // The converted string is a temporary that lives until the call returns, by which time the
  // system has copied the text.
  return ::AppendMenuW(m_hMenu, flags, id, AfxWide(text).c_str());
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, const char* text) {
  if (!IsTextItem(flags, text)) {
    return ::InsertMenuW(m_hMenu, position, flags, id, reinterpret_cast<LPCWSTR>(text));
  }
  return ::InsertMenuW(m_hMenu, position, flags, id, AfxWide(text).c_str());
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, const char* text) {
  if (!IsTextItem(flags, text)) {
    return ::ModifyMenuW(m_hMenu, position, flags, id, reinterpret_cast<LPCWSTR>(text));
  }
  return ::ModifyMenuW(m_hMenu, position, flags, id, AfxWide(text).c_str());
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, flags));
}
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) {
  return ::SetMenuDefaultItem(m_hMenu, item, byPosition);
}
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Holds 511 characters and the terminator; a longer text is cut.
  wchar_t buffer[512] = L"";
  const int length = ::GetMenuStringW(m_hMenu, item, buffer, 512, flags);
  text = AfxUtf8(buffer, length);
  // Measures the converted UTF-8 text, so two Chinese characters give 6 rather than 2.
  return text.GetLength();
}

BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFOW info, BOOL byPosition) const {
  return ::GetMenuItemInfoW(m_hMenu, item, byPosition, info);
}

BOOL CMenu::SetMenuItemInfo(UINT item, LPCMENUITEMINFOW info, BOOL byPosition) {
  return ::SetMenuItemInfoW(m_hMenu, item, byPosition, info);
}

// An item without a submenu yields a null handle, which FromHandle turns into a null pointer.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->GetSafeHwnd(), rect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
