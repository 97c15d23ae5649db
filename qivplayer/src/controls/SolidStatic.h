#pragma once
// The video surface of a play pane: a static that draws no background (the video covers it) and
// hands the player's graph notices (WM_GRAPHNOTIFY) to the callback its pane registered.
#include "mfc/MfcWindows.h"

constexpr UINT WM_GRAPHNOTIFY = WM_USER + 20;

using SolidStaticCallback = void (*)(WPARAM wParam, LPARAM lParam, void* user);

class CSolidStatic : public CStatic {
 public:
  // A null callback keeps the one set before.
  void SetEventCallback(SolidStaticCallback callback, void* user);

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  LRESULT OnGraphNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  SolidStaticCallback m_callback = nullptr;
  void* m_user = nullptr;
};
