#pragma once
// A menu whose items draw themselves: each item of a loaded menu resource (and of its submenus)
// becomes owner-drawn, shows the image a tool bar resource gives its command id, its text with
// the accelerator text at the right, a check mark when checked, and greys when disabled.
//
// The window that tracks the menu hands WM_MEASUREITEM to MeasureItem (the layer routes
// WM_DRAWITEM of a loaded menu to DrawItem by itself) and answers WM_MENUCHAR with
// FindKeyboardShortcut, because the system cannot see the mnemonics of owner-drawn items.
#include <memory>
#include <vector>

#include "mfc/gdi/CImageList.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/core/CSize.h"

class COwnerMenu : public CMenu {
 public:
  // Drawing settings shared by every owner menu of the process.
  static constexpr UINT kDrawPlain = 0;  // system menu colours, the image at the left
  static constexpr UINT kDrawFlat = 1;   // the image on a shaded band, a framed highlight
  static void SetMenuDrawMode(UINT mode);
  static UINT GetMenuDrawMode();

  COwnerMenu() = default;
  ~COwnerMenu() override;

  // Along the resource chain. Replaces whatever the object held.
  BOOL LoadMenu(UINT id);
  // Images of a TOOLBAR resource and its bitmap of the same id for the items with the same
  // command ids; pixels of the background colour are transparent. Without a size, the tool
  // bar's own.
  BOOL LoadToolbar(UINT toolbarId, COLORREF background = RGB(192, 192, 192));
  BOOL LoadToolbar(UINT toolbarId, CSize imageSize, COLORREF background);
  BOOL DestroyMenu();

  // WM_MENUCHAR for an owner menu (or one of its submenus): MAKELRESULT(position,
  // MNC_EXECUTE) when one item's mnemonic is the character, MAKELRESULT(first, MNC_SELECT)
  // when several are, MNC_IGNORE (0) when none is or the menu is not an owner menu.
  static LRESULT FindKeyboardShortcut(UINT character, UINT flags, CMenu* menu);

  void MeasureItem(LPMEASUREITEMSTRUCT item) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  CSize GetImageSize() const { return m_imageSize; }

 private:
  struct Item {
    COwnerMenu* root;
    CString text;  // UTF-8; the accelerator text follows a tab
    UINT id;
    int image;
    bool separator;
  };

  void MakeOwnerDrawn(HMENU menu);
  void ReleaseItems();
  // The item behind an item data value, when it is one of this menu tree's items (data of
  // other menus is never taken for one).
  const Item* ItemOf(ULONG_PTR data) const;

  COwnerMenu* m_root = this;
  std::vector<std::unique_ptr<Item>> m_items;
  std::vector<std::unique_ptr<COwnerMenu>> m_subMenus;  // objects of the submenus, not owners
  CImageList m_images;
  CSize m_imageSize{16, 15};
};
