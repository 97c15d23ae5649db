#pragma once
// A push button drawn from one picture per state (normal, pressed, hover, disabled) that lights
// up while the mouse is over it. Attached to a template's push button, it turns it owner-drawn.
#include "mfc/MfcWindows.h"

class CSkinButton : public CButton {
 public:
  enum Image { kNormal, kPressed, kHover, kDisabled, kImageCount };

  CSkinButton() = default;
  ~CSkinButton() override;
  CSkinButton(const CSkinButton&) = delete;
  CSkinButton& operator=(const CSkinButton&) = delete;

  // Bitmap resource ids (0 for none), loaded from the program's resources as they are.
  BOOL SetBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled);
  // Takes the handles (null for none); without a normal picture the button keeps none.
  BOOL SetBitmapHandles(HBITMAP normal, HBITMAP pressed, HBITMAP hover, HBITMAP disabled);
  BOOL HasImages() const { return m_images[kNormal] != nullptr; }
  BOOL IsHovering() const { return m_hover; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  void OnKillFocus(CWnd* newWindow);
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

  BOOL m_hover = FALSE;

 private:
  struct Picture {
    HBITMAP bitmap = nullptr;
    SIZE size{};
  };
  void DeleteImages();
  void EndHover();
  static void CopyPicture(HDC target, const Picture& picture, int x, int y);

  HBITMAP m_images[kImageCount] = {};
  SIZE m_sizes[kImageCount] = {};
};
