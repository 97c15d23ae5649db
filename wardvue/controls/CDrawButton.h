#pragma once
// A push button that paints itself: per-state colours, icons (hover and rest, greyed when
// disabled) or bitmaps (hover, rest, disabled) drawn through a mask, a hover look while the
// mouse is over it, optional sounds, check-box mode, a drop-down menu, a link, a tooltip and a
// cursor of its own. It tells an owner window when the left button goes down and up, so a
// press-and-hold can drive something until release.
//
// Texts are UTF-8. Functions returning int answer 0 on success, else one of the errors below.
#include <windows.h>

#include "mfc/MfcWindows.h"
#include "ownermenu/COwnerMenu.h"

// Sent to the owner (wParam: key flags of the press; lParam: (notify id << 16) | 2 for down,
// | 1 for up). The main client names them UM_BUTTON_DOWN and UM_BUTTON_UP.
constexpr UINT kDrawButtonUpMessage = 0x43D;
constexpr UINT kDrawButtonDownMessage = 0x43E;

class CDrawButton : public CButton {
 public:
  enum Error {
    kOk = 0,
    kErrorInvalidResource = 1,
    kErrorNoMask = 2,
    kErrorInvalidIndex = 3,
    kErrorInvalidAlignment = 4,
    kErrorBadParam = 5,
    kErrorInvalidPressedStyle = 6,
  };
  enum ColorIndex {
    kColorBkIn = 0,    // background when hovered or pressed
    kColorFgIn = 1,    // text when hovered or pressed
    kColorBkOut = 2,   // background at rest
    kColorFgOut = 3,   // text at rest
    kColorBkFocus = 4, // background when focused
    kColorFgFocus = 5, // text when focused (kept, never drawn)
    kColorCount = 6,
  };
  enum Alignment { kAlignHoriz = 0, kAlignVert = 1, kAlignHorizRight = 2, kAlignOverlap = 3 };
  // Rest icon id or handle asking for a grey copy of the hover icon.
  static constexpr int kGreyRestIcon = -2;

  CDrawButton();
  ~CDrawButton() override;
  CDrawButton(const CDrawButton&) = delete;
  CDrawButton& operator=(const CDrawButton&) = delete;

  int SetIcons(int hoverIconId, int restIconId);
  int SetIcons(HICON hoverIcon, HICON restIcon);
  int SetBitmaps(int hoverId, COLORREF hoverTransparent, int restId = 0,
                 COLORREF restTransparent = 0, int disabledId = 0,
                 COLORREF disabledTransparent = 0);
  // The button takes ownership of the bitmaps.
  int SetBitmaps(HBITMAP hover, COLORREF hoverTransparent, HBITMAP rest = nullptr,
                 COLORREF restTransparent = 0, HBITMAP disabled = nullptr,
                 COLORREF disabledTransparent = 0);
  int SetFlatLook(BOOL flat, BOOL repaint = TRUE);
  int SetImageAlignment(int alignment, BOOL repaint = TRUE);
  int SetPressOffsetStyle(int style, BOOL repaint = TRUE);
  int SetChecked(BOOL checked, BOOL repaint = TRUE);
  BOOL IsChecked() const { return m_checked; }
  int ResetColors(BOOL repaint = TRUE);
  int SetStateColor(int index, COLORREF color, BOOL repaint = TRUE);
  int GetStateColor(int index, COLORREF* color) const;
  int ShiftStateColor(int index, int shift, BOOL repaint = TRUE);
  int SetTrackAlways(BOOL always);
  int SetHoverCursor(int cursorId, BOOL repaint = TRUE);
  int SetBorderOnHover(BOOL border, BOOL repaint = TRUE);
  int SetFocusOnFlat(BOOL focus, BOOL repaint = TRUE);
  void SetTooltip(const char* text, BOOL activate = TRUE);
  void SetTooltip(int textId, BOOL activate = TRUE);
  // The other programs' name of SetTooltip.
  void SetTooltipText(const char* text, BOOL activate = TRUE) { SetTooltip(text, activate); }
  void EnableTooltip(BOOL activate);
  BOOL IsDefaultButton() const { return m_isDefault; }
  int SetTransparent(BOOL repaint = FALSE);
  int CaptureBackground(CDC* parentDc);
  int SetLink(const char* link);
  int SetDropMenu(int menuId, CWnd* commandTarget, UINT menuOption = 0, int toolbarId = 0,
                  CSize imageSize = CSize(16, 15), COLORREF toolbarBackground = RGB(192, 192, 192),
                  BOOL repaint = TRUE);
  int SetDropMenuNotify(CWnd* window, UINT message, LPARAM lParam);
  int FitToImage();
  int SetButtonSound(const char* sound, HMODULE module = nullptr, BOOL click = TRUE,
                     BOOL asynchronous = TRUE);

  // The colour after the same shift of all three channels, limited so none leaves 0..255.
  static COLORREF ShiftedColor(COLORREF color, int shift);

  // Set by the owner: the window told of presses and releases, and the id it is told.
  CWnd* m_pNotifyWnd = nullptr;
  int m_nNotifyId = 0;

 protected:
  struct Icon {
    HICON handle = nullptr;
    int width = 0;
    int height = 0;
  };
  struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    HBITMAP mask = nullptr;
    COLORREF transparent = 0;
  };
  struct Sound {
    char name[MAX_PATH] = {};
    const char* sound = nullptr;
    HMODULE module = nullptr;
    DWORD flags = 0;
  };

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  virtual void PaintBackground(CDC* dc, CRect* rect);
  virtual void PaintBorder(CDC* dc, CRect* rect);
  virtual void PaintIcon(CDC* dc, BOOL hasCaption, RECT* item, CRect* caption, BOOL pressed,
                         BOOL disabled);
  virtual void PaintBitmap(CDC* dc, BOOL hasCaption, RECT* item, CRect* caption, BOOL pressed,
                           BOOL disabled);
  virtual void PaintCaption(CDC* dc, const char* caption, RECT* item, CRect* captionRect,
                            BOOL pressed, BOOL disabled);

  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnKillFocus(CWnd* newWindow);
  void OnCancelMode();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnEnable(BOOL enable);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  LRESULT OnSysColorChange(WPARAM, LPARAM);
  UINT OnGetDlgCode();
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  BOOL OnClicked();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnMenuChar(WPARAM, LPARAM);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  LRESULT OnSetStyle(WPARAM, LPARAM);
  LRESULT OnSetCheck(WPARAM, LPARAM);
  LRESULT OnGetCheck(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void FreeImages();
  void EndHover();
  void Repaint(BOOL repaint);
  void PlaySoundOf(const Sound& sound) const;
  void ImagePosition(BOOL hasCaption, const RECT& item, CRect* caption, int width, int height,
                     BOOL pressed, CRect* image) const;
  void DropMenu();
  void DropCapturedBackground();
  void CreateTooltip();

  BOOL m_useDisabledBitmap = TRUE;
  int m_marginX = 3;
  int m_marginY = 3;
  int m_pressOffsetX = 1;
  int m_pressOffsetY = 1;
  BOOL m_isFlat = TRUE;
  BOOL m_mouseOnButton = FALSE;
  BOOL m_drawTransparent = FALSE;
  BOOL m_isPressed = FALSE;
  BOOL m_isFocused = FALSE;
  BOOL m_isDisabled = FALSE;
  BOOL m_isDefault = FALSE;
  BOOL m_isCheckBox = FALSE;
  int m_alignment = kAlignHoriz;
  BOOL m_drawBorder = TRUE;
  BOOL m_drawFlatFocus = FALSE;
  COLORREF m_colors[kColorCount] = {};
  HWND m_menuTarget = nullptr;
  BOOL m_menuShowing = FALSE;
  COwnerMenu m_menu;
  HCURSOR m_cursor = nullptr;
  CToolTipCtrl m_tooltip;
  HDC m_backgroundDc = nullptr;
  HBITMAP m_backgroundBitmap = nullptr;
  HBITMAP m_backgroundOld = nullptr;
  BOOL m_alwaysTrack = TRUE;
  BOOL m_checked = FALSE;
  UINT m_buttonType = 31;
  UINT m_textAlign = DT_CENTER;
  char m_link[MAX_PATH] = {};
  Icon m_icons[2];       // hover, rest
  Picture m_pictures[3]; // hover, rest, disabled
  HWND m_menuNotifyWnd = nullptr;
  UINT m_menuNotifyMessage = 0;
  LPARAM m_menuNotifyParam = 0;
  Sound m_sounds[2];     // hover, click
};
