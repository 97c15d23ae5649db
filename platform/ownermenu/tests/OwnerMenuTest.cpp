// A menu resource loaded as owner-drawn items with tool bar images: every item measures room
// for its image and text, draws its image (or check mark) and greys when disabled, and menu
// characters find their item by its mnemonic.
#include <gtest/gtest.h>

#include <vector>

#include "mfc/MfcWindows.h"
#include "ownermenu/COwnerMenu.h"
#include "MenuTestIds.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kToolGrey = 0xC0C0C0;

uint32_t SystemColour(int index) {
  const COLORREF c = ::GetSysColor(index);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

struct ItemData {
  UINT id;
  UINT type;
  ULONG_PTR data;
};

ItemData InfoAt(CMenu* menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
  EXPECT_TRUE(menu->GetMenuItemInfo(static_cast<UINT>(position), &info, TRUE));
  return {info.wID, info.fType, info.dwItemData};
}

// One item drawn into a bitmap of its measured size, read back as 0x00RRGGBB.
class ItemPicture {
 public:
  ItemPicture(COwnerMenu& menu, CMenu* popup, int position, UINT state) {
    const ItemData item = InfoAt(popup, position);
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.id, 0, 0, item.data};
    menu.MeasureItem(&measure);
    width = static_cast<int>(measure.itemWidth);
    height = static_cast<int>(measure.itemHeight);
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    old_ = ::SelectObject(dc_, bitmap_);
    DRAWITEMSTRUCT draw{ODT_MENU, 0, item.id, ODA_DRAWENTIRE, state,
                        reinterpret_cast<HWND>(popup->m_hMenu), dc_, {0, 0, width, height}, item.data};
    menu.DrawItem(&draw);
  }
  ~ItemPicture() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  uint32_t At(int x, int y) const {
    const COLORREF c = ::GetPixel(dc_, x, y);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  int Count(uint32_t colour, int left, int right) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = left; x < right; ++x) n += At(x, y) == colour;
    }
    return n;
  }
  int width = 0;
  int height = 0;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

class OwnerMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(menu.LoadMenu(IDR_DROP_MENU));
    ASSERT_TRUE(menu.LoadToolbar(IDR_MENU_TOOLS, CSize(16, 15), RGB(192, 192, 192)));
    popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 5);
  }
  COwnerMenu menu;
  CMenu* popup = nullptr;
};

TEST_F(OwnerMenu, EveryItemIsOwnerDrawnAndRoutedToTheKit) {
  EXPECT_TRUE(InfoAt(&menu, 0).type & MFT_OWNERDRAW);
  for (int position = 0; position < 5; ++position) {
    SCOPED_TRACE(position);
    EXPECT_TRUE(InfoAt(popup, position).type & MFT_OWNERDRAW);
  }
  EXPECT_TRUE(InfoAt(popup, 2).type & MFT_SEPARATOR);
  // A window's WM_DRAWITEM finds the submenu's object through the layer.
  EXPECT_NE(dynamic_cast<COwnerMenu*>(CMenu::FromHandlePermanent(popup->m_hMenu)), nullptr);
  // States of the resource stay.
  EXPECT_TRUE(popup->GetMenuState(ID_ITEM_SAVE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(popup->GetMenuState(ID_ITEM_EXIT, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(menu.LoadToolbar(9999));
}

TEST_F(OwnerMenu, ItemsMeasureRoomForImageAndText) {
  const ItemData open = InfoAt(popup, 0);
  const ItemData options = InfoAt(popup, 3);
  const ItemData separator = InfoAt(popup, 2);
  MEASUREITEMSTRUCT openSize{ODT_MENU, 0, open.id, 0, 0, open.data};
  MEASUREITEMSTRUCT optionsSize{ODT_MENU, 0, options.id, 0, 0, options.data};
  MEASUREITEMSTRUCT separatorSize{ODT_MENU, 0, separator.id, 0, 0, separator.data};
  menu.MeasureItem(&openSize);
  menu.MeasureItem(&optionsSize);
  menu.MeasureItem(&separatorSize);
  EXPECT_GE(openSize.itemHeight, 15u);
  EXPECT_GT(openSize.itemWidth, 16u + 20u);
  EXPECT_GT(optionsSize.itemWidth, 16u + 40u);  // a longer label
  EXPECT_LT(separatorSize.itemHeight, openSize.itemHeight);
  // Data that is not one of the menu's items is left alone.
  MEASUREITEMSTRUCT foreign{ODT_MENU, 0, 1, 0, 0, 12345};
  menu.MeasureItem(&foreign);
  EXPECT_EQ(foreign.itemWidth, 0u);
}

TEST_F(OwnerMenu, ItemsDrawTheirImageTransparentCheckAndGrey) {
  {
    const ItemPicture open(menu, popup, 0, 0);
    EXPECT_EQ(open.At(3 + 8, open.height / 2), kRed);
    EXPECT_EQ(open.Count(kToolGrey, 0, 3 + 16), 0);  // the tool bar's background is see-through
    EXPECT_GT(open.Count(SystemColour(COLOR_MENUTEXT), 30, open.width), 0);  // the label
  }
  {
    // Disabled: the image is blended, the text grey.
    const ItemPicture save(menu, popup, 1, ODS_GRAYED);
    const uint32_t centre = save.At(3 + 8, save.height / 2);
    const uint32_t menu = SystemColour(COLOR_MENU);
    EXPECT_EQ(centre >> 8 & 0xFF, (0xA0 + (menu >> 8 & 0xFF)) / 2);  // green halfway to the menu's colour
    EXPECT_EQ(centre >> 16, (menu >> 16) / 2);
    ASSERT_NE(SystemColour(COLOR_GRAYTEXT), SystemColour(COLOR_MENUTEXT));
    EXPECT_EQ(save.Count(SystemColour(COLOR_MENUTEXT), 30, save.width), 0);
    EXPECT_GT(save.Count(SystemColour(COLOR_GRAYTEXT), 30, save.width), 0);
  }
  {
    // Checked without an image: a mark in the image column.
    const ItemPicture exit(menu, popup, 4, ODS_CHECKED);
    const uint32_t ink = SystemColour(COLOR_MENUTEXT);
    EXPECT_GT(exit.Count(ink, 0, 3 + 16 + 3), 3);
    const ItemPicture unchecked(menu, popup, 4, 0);
    EXPECT_EQ(unchecked.Count(ink, 0, 3 + 16 + 3), 0);
  }
}

TEST_F(OwnerMenu, MenuCharactersFindTheirItem) {
  struct Case {
    UINT character;
    LRESULT expected;
  };
  const Case cases[] = {
      {'s', MAKELRESULT(1, MNC_EXECUTE)},  // only "&Save"
      {'P', MAKELRESULT(3, MNC_EXECUTE)},  // "O&ptions && more": the && is no mnemonic
      {'o', MAKELRESULT(0, MNC_SELECT)},   // "&Open" and "&Ouvrir": the first, not run
      {'m', MNC_IGNORE},
      {'q', MNC_IGNORE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.character));
    EXPECT_EQ(COwnerMenu::FindKeyboardShortcut(c.character, MF_POPUP, popup), c.expected);
  }
  CMenu plain;
  ASSERT_TRUE(plain.LoadMenu(IDR_DROP_MENU));
  EXPECT_EQ(COwnerMenu::FindKeyboardShortcut('s', MF_POPUP, plain.GetSubMenu(0)), MNC_IGNORE);
}

}  // namespace
