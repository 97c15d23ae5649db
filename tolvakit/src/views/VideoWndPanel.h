#pragma once
// The strip under a camera view: five bitmap buttons (record, snapshot, sound, talk and the
// motion indicator), each drawn normal or active, and the view's caption, which a status text
// replaces for 3 seconds. The bitmaps come from the host program's resources.
#include <string>

#include "mfc/MfcWindows.h"

namespace tolvakit {

enum VideoWndCommand : UINT {
  kCmdRecord = 10000,
  kCmdSnapshot = 10001,
  kCmdSound = 10002,
  kCmdTalk = 10003,
  kCmdMotion = 10004,
};

class CVideoWndPanel : public CWnd {
 public:
  static constexpr UINT kControlId = 100;
  static constexpr int kHeight = 20;
  static constexpr int kButtons = 5;
  static constexpr COLORREF kBackground = RGB(0x23, 0x55, 0xB5);
  static constexpr UINT kStatusMs = 3000;

  CVideoWndPanel();
  ~CVideoWndPanel() override;

  BOOL Create(CWnd* parent, const RECT& rect);
  void SetActive(UINT command, bool active);
  bool IsActive(UINT command) const;
  void SetCaption(const char* text);
  // Shown in place of the caption for 3 seconds.
  void SetStatusText(const char* text);
  const std::string& Caption() const { return caption_; }
  const std::string& StatusText() const { return status_; }
  // The button of a command in client coordinates (empty for an unknown command).
  CRect ButtonRect(UINT command) const;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int ButtonAt(CPoint point) const;
  void ForwardToTip(UINT message, CPoint point);

  struct Button {
    UINT command;
    UINT normalBitmap;
    UINT activeBitmap;
    const char* tip;
    bool active;
  };
  Button buttons_[kButtons];
  CBitmap bitmaps_[kButtons][2];
  CToolTipCtrl tip_;
  std::string caption_;
  std::string status_;
};

}  // namespace tolvakit
