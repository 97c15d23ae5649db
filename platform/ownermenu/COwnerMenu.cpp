/*
 * Loads a menu resource, turns its items into owner-drawn ones, and paints them with toolbar
 * pictures beside the text. The root object owns the Item records for the whole menu tree, and
 * each menu item carries the address of its record as item data. Measuring, drawing and mnemonic
 * search start from that address and check it against the root's list. LoadMenu has to come before
 * LoadToolbar, because loading a menu discards the pictures and the toolbar step assigns image
 * numbers to existing records.
 */
#include "ownermenu/COwnerMenu.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>

#include "mfc/AfxRes.h"
#include "mfc/gdi/CBrush.h"
#include "mfc/gdi/CDC.h"
#include "mfc/core/TextEdge.h"
#include "mfc/docview/ToolBarResource.h"

namespace {

constexpr int kMargin = 3;
constexpr int kTextGap = 6;
constexpr int kAcceleratorGap = 16;
constexpr int kArrowRoom = 12;
constexpr int kSeparatorHeight = 7;

// Shared by all menus and read on every DrawItem, so a change shows the next time an item is
// painted.
std::atomic<UINT> g_drawMode{COwnerMenu::kDrawPlain};

// Builds a new font per call from the current system settings, falling back to the stock GUI
// font's description. The caller must delete it.
HFONT CreateMenuFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof metrics.lfMenuFont, &metrics.lfMenuFont);
  }
  return ::CreateFontIndirectW(&metrics.lfMenuFont);
}

// The label and the accelerator text of "Label\tCtrl+O".
void SplitText(const CString& text, std::wstring& label, std::wstring& accelerator) {
  const std::wstring wide = AfxWide(text);
  const size_t tab = wide.find(L'\t');
  // Without a tab, find returns npos and substr keeps the entire text as the label.
  label = wide.substr(0, tab);
  accelerator = tab == std::wstring::npos ? std::wstring() : wide.substr(tab + 1);
}

// The character after a single '&' ("&&" is a literal ampersand), 0 when there is none.
wchar_t Mnemonic(const std::wstring& label) {
  // In "R&&D &Save" the pair after R is skipped as a whole, and the later '&' yields 'S'. The
  // bound i + 1 ignores an '&' at the very end.
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != L'&') continue;
    if (label[i + 1] != L'&') return label[i + 1];
    ++i;
  }
  return 0;
}

// A disabled item's image: every pixel halfway to the menu's background.
void FadeTowards(HDC dc, const CRect& area, COLORREF background) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      // Reads back what is already on the device, so the image must be drawn first. A channel of
      // 200 over a background of 240 becomes 220.
      const COLORREF c = ::GetPixel(dc, x, y);
      ::SetPixel(dc, x, y,
                 RGB((GetRValue(c) + GetRValue(background)) / 2, (GetGValue(c) + GetGValue(background)) / 2,
                     (GetBValue(c) + GetBValue(background)) / 2));
    }
  }
}

wchar_t Upper(wchar_t c) {
  wchar_t buffer[2] = {c, 0};
  ::CharUpperBuffW(buffer, 1);
  return buffer[0];
}

}  // namespace

void COwnerMenu::SetMenuDrawMode(UINT mode) { g_drawMode = mode; }
UINT COwnerMenu::GetMenuDrawMode() { return g_drawMode; }

COwnerMenu::~COwnerMenu() { DestroyMenu(); }

// Detaching comes before clearing the list: a submenu object that still held its handle would
// destroy a menu that belongs to its parent.
void COwnerMenu::ReleaseItems() {
  m_items.clear();
  // The submenus go with the menu that holds them; their objects only let go of the handles.
  for (auto& sub : m_subMenus) sub->Detach();
  m_subMenus.clear();
}

// Submenu handles are let go first, since destroying the top menu destroys its submenus with it.
BOOL COwnerMenu::DestroyMenu() {
  ReleaseItems();
  m_images.DeleteImageList();
  return CMenu::DestroyMenu();
}

BOOL COwnerMenu::LoadMenu(UINT id) {
  // Drops the former menu together with its records and pictures, so the object can be loaded
  // again.
  DestroyMenu();
  if (!CMenu::LoadMenu(id)) return FALSE;
  MakeOwnerDrawn(m_hMenu);
  return TRUE;
}

// Recurses on the root object rather than on the submenu's, which is why records and submenu
// objects from every level end up in the root's lists.
void COwnerMenu::MakeOwnerDrawn(HMENU menu) {
  const int count = ::GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    wchar_t text[256] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    // The buffer limits a label to 255 characters plus the terminator.
    info.cch = static_cast<UINT>(std::size(text));
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) continue;
    auto item = std::make_unique<Item>();
    item->root = this;
    item->text = AfxUtf8(text);
    item->id = info.wID;
    item->image = -1;
    item->separator = (info.fType & MFT_SEPARATOR) != 0;
    if (info.hSubMenu) {
      // Gives the submenu handle an object of its own, which lets FindKeyboardShortcut find a
      // COwnerMenu when a submenu is open.
      auto sub = std::make_unique<COwnerMenu>();
      sub->m_root = this;
      sub->Attach(info.hSubMenu);
      MakeOwnerDrawn(info.hSubMenu);
      m_subMenus.push_back(std::move(sub));
    }
    MENUITEMINFOW change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_FTYPE | MIIM_DATA;
    // Adding the flag keeps the other type bits, so a separator stays a separator.
    change.fType = info.fType | MFT_OWNERDRAW;
    // The address stays valid as m_items grows, because the vector moves the owning pointers and
    // not the records.
    change.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
    ::SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &change);
    m_items.push_back(std::move(item));
  }
}

// Takes the picture size from the toolbar resource itself, then does the work in the overload
// below.
BOOL COwnerMenu::LoadToolbar(UINT toolbarId, COLORREF background) {
  AfxToolBarLayout layout;
  if (!AfxLoadToolBarLayout(toolbarId, layout)) return FALSE;
  return LoadToolbar(toolbarId, CSize(layout.width, layout.height), background);
}

BOOL COwnerMenu::LoadToolbar(UINT toolbarId, CSize imageSize, COLORREF background) {
  AfxToolBarLayout layout;
  if (!AfxLoadToolBarLayout(toolbarId, layout) || imageSize.cx <= 0 || imageSize.cy <= 0) return FALSE;
  m_images.DeleteImageList();
  if (!m_images.Create(toolbarId, imageSize.cx, 0, background)) return FALSE;
  m_imageSize = imageSize;
  int image = 0;
  for (UINT id : layout.ids) {
    // Separators have no picture in the strip and use up no number: for ids 10, separator, 20 the
    // images are 0 and 1. One id may occur on several menu items, so the inner loop doesn't stop
    // at a match.
    if (id == ID_SEPARATOR) continue;
    for (auto& item : m_items) {
      if (item->id == id && !item->separator) item->image = image;
    }
    ++image;
  }
  return TRUE;
}

// Compares addresses before using the record, so item data set by someone else gives null instead
// of being read as an Item. Going through m_root makes it work on submenu objects as well.
const COwnerMenu::Item* COwnerMenu::ItemOf(ULONG_PTR data) const {
  for (const auto& item : m_root->m_items) {
    if (reinterpret_cast<ULONG_PTR>(item.get()) == data) return item.get();
  }
  return nullptr;
}

// Windows can't match mnemonics on owner-drawn items, so this computes the WM_MENUCHAR reply: the
// position in the low word and the action in the high word. A single match is executed; with
// "&Save" and "&Send", 'S' merely selects the first.
LRESULT COwnerMenu::FindKeyboardShortcut(UINT character, UINT, CMenu* menu) {
  HMENU handle = menu ? menu->GetSafeHmenu() : nullptr;
  const auto* owner = dynamic_cast<const COwnerMenu*>(CMenu::FromHandlePermanent(handle));
  if (!handle || !owner) return MNC_IGNORE;
  const wchar_t wanted = Upper(static_cast<wchar_t>(character));
  int first = -1;
  int matches = 0;
  const int count = ::GetMenuItemCount(handle);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_STATE;
    if (!::GetMenuItemInfoW(handle, static_cast<UINT>(position), TRUE, &info)) continue;
    const Item* item = owner->ItemOf(info.dwItemData);
    if (!item || item->separator) continue;
    std::wstring label;
    std::wstring accelerator;
    SplitText(item->text, label, accelerator);
    const wchar_t mnemonic = Mnemonic(label);
    if (!mnemonic || Upper(mnemonic) != wanted) continue;
    if (first < 0) first = position;
    ++matches;
  }
  if (matches == 0) return MNC_IGNORE;
  return MAKELRESULT(first, matches == 1 ? MNC_EXECUTE : MNC_SELECT);
}

void COwnerMenu::MeasureItem(LPMEASUREITEMSTRUCT measure) {
  const Item* item = measure ? ItemOf(measure->itemData) : nullptr;
  if (!item) return;
  // Separators have a fixed height and ask for no width, leaving that to the text items.
  if (item->separator) {
    measure->itemWidth = 0;
    measure->itemHeight = kSeparatorHeight;
    return;
  }
  const CSize image = item->root->m_imageSize;
  std::wstring label;
  std::wstring accelerator;
  SplitText(item->text, label, accelerator);
  // No device context comes with a measure request, so the screen's is borrowed. The font comes
  // from the same function as in DrawItem, which keeps sizes and painting in step.
  HDC screen = ::GetDC(nullptr);
  HFONT font = CreateMenuFont();
  HGDIOBJ old = ::SelectObject(screen, font);
  RECT labelRect{0, 0, 0, 0};
  ::DrawTextW(screen, label.c_str(), static_cast<int>(label.size()), &labelRect, DT_SINGLELINE | DT_CALCRECT);
  RECT acceleratorRect{0, 0, 0, 0};
  if (!accelerator.empty()) {
    ::DrawTextW(screen, accelerator.c_str(), static_cast<int>(accelerator.size()), &acceleratorRect,
                DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  }
  ::SelectObject(screen, old);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, screen);
  // With a 16 by 15 image, a label 60 wide and 15 high and an accelerator 40 wide, the gutter is
  // 22, the width 22 + 6 + 60 + 12 + 16 + 40 = 156, and the height max(21, 19) = 21.
  const int gutter = image.cx + 2 * kMargin;
  int width = gutter + kTextGap + labelRect.right + kArrowRoom;
  if (!accelerator.empty()) width += kAcceleratorGap + acceleratorRect.right;
  measure->itemWidth = static_cast<UINT>(width);
  measure->itemHeight = static_cast<UINT>(std::max<LONG>(image.cy + 2 * kMargin, labelRect.bottom + 4));
}

// Paints from back to front: background, gutter, highlight, picture or check mark, then text.
// Pictures and their size come from the root, since submenu objects hold none.
void COwnerMenu::DrawItem(LPDRAWITEMSTRUCT draw) {
  const Item* item = draw ? ItemOf(draw->itemData) : nullptr;
  if (!item) return;
  CDC* dc = CDC::FromHandle(draw->hDC);
  const CRect area(draw->rcItem);
  const bool flat = g_drawMode == kDrawFlat;
  const bool disabled = (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const bool selected = (draw->itemState & ODS_SELECTED) != 0 && !item->separator;
  const COwnerMenu* root = item->root;
  const int gutter = root->m_imageSize.cx + 2 * kMargin;

  dc->FillSolidRect(&area, ::GetSysColor(COLOR_MENU));
  if (flat) dc->FillSolidRect(area.left, area.top, gutter, area.Height(), ::GetSysColor(COLOR_3DFACE));
  if (item->separator) {
    CRect line(area.left + (flat ? gutter : 0) + 2, area.top + area.Height() / 2, area.right - 2, area.bottom);
    dc->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (selected) {
    CRect highlight = area;
    // Flat mode highlights the full row with a frame; plain mode starts right of the gutter, so
    // the picture keeps the menu colour behind it.
    if (flat) {
      dc->FillSolidRect(&highlight, ::GetSysColor(COLOR_HIGHLIGHT));
      dc->FrameRect(&highlight, CBrush::FromHandle(::GetSysColorBrush(COLOR_HOTLIGHT)));
    } else {
      highlight.left += gutter;
      dc->FillSolidRect(&highlight, ::GetSysColor(COLOR_HIGHLIGHT));
    }
  }

  const CRect imageBox(area.left, area.top, area.left + gutter, area.bottom);
  const bool checked = (draw->itemState & ODS_CHECKED) != 0;
  if (item->image >= 0 && root->m_images.GetSafeHandle()) {
    const int x = imageBox.left + kMargin;
    // Centres the picture vertically: a row 22 high and a picture 16 high leave 3 above it.
    const int y = imageBox.top + (imageBox.Height() - root->m_imageSize.cy) / 2;
    if (checked) {
      CRect frame(x - 1, y - 1, x + root->m_imageSize.cx + 1, y + root->m_imageSize.cy + 1);
      dc->DrawEdge(&frame, BDR_SUNKENOUTER, BF_RECT);
    }
    ::ImageList_Draw(root->m_images.m_hImageList, item->image, draw->hDC, x, y, ILD_TRANSPARENT);
    if (disabled) FadeTowards(draw->hDC, CRect(x, y, x + root->m_imageSize.cx, y + root->m_imageSize.cy), ::GetSysColor(COLOR_MENU));
  } else if (checked) {
    CRect mark(0, 0, ::GetSystemMetrics(SM_CXMENUCHECK), ::GetSystemMetrics(SM_CYMENUCHECK));
    mark.OffsetRect(imageBox.left + (imageBox.Width() - mark.Width()) / 2,
                    imageBox.top + (imageBox.Height() - mark.Height()) / 2);
    // The mark is drawn in black on white; copied so white becomes the item's background.
    CDC memory;
    memory.CreateCompatibleDC(dc);
    // One bit per pixel is essential: when such a bitmap is copied to a colour device, black takes
    // the text colour and white the background colour. Both must be set before BitBlt.
    HBITMAP bitmap = ::CreateBitmap(mark.Width(), mark.Height(), 1, 1, nullptr);
    HGDIOBJ oldBitmap = ::SelectObject(memory.m_hDC, bitmap);
    CRect local(0, 0, mark.Width(), mark.Height());
    ::DrawFrameControl(memory.m_hDC, &local, DFC_MENU, DFCS_MENUCHECK);
    dc->SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : (selected && !flat ? COLOR_MENU : COLOR_MENUTEXT)));
    dc->SetBkColor(::GetSysColor(COLOR_MENU));
    dc->BitBlt(mark.left, mark.top, mark.Width(), mark.Height(), &memory, 0, 0, SRCCOPY);
    ::SelectObject(memory.m_hDC, oldBitmap);
    ::DeleteObject(bitmap);
  }

  std::wstring label;
  std::wstring accelerator;
  SplitText(item->text, label, accelerator);
  COLORREF textColor = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  // Comes after the selection colour so that a disabled item stays grey even when highlighted.
  if (disabled) textColor = ::GetSysColor(COLOR_GRAYTEXT);
  // Label and accelerator share this rectangle, one aligned left and the other right; the gaps
  // reserved in MeasureItem keep them apart.
  CRect text(imageBox.right + kTextGap, area.top, area.right - kArrowRoom, area.bottom);
  HFONT font = CreateMenuFont();
  HGDIOBJ oldFont = ::SelectObject(draw->hDC, font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(textColor);
  // ODS_NOACCEL asks for the mnemonic underline to be hidden; DT_HIDEPREFIX does so while still
  // treating '&' as a prefix.
  const UINT format = DT_SINGLELINE | DT_VCENTER | ((draw->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
  ::DrawTextW(draw->hDC, label.c_str(), static_cast<int>(label.size()), &text, format | DT_LEFT);
  if (!accelerator.empty()) {
    ::DrawTextW(draw->hDC, accelerator.c_str(), static_cast<int>(accelerator.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
  ::SelectObject(draw->hDC, oldFont);
  ::DeleteObject(font);
}
