#pragma once
// A visible top-level window of the test thread that holds the controls under test and records
// the commands and drawn-button messages it receives.
#include <windows.h>

#include <vector>

#include "controls/CDrawButton.h"
#include "mfc/MfcWindows.h"
#include "support/WindowDriver.h"

struct HostMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  HWND capture;  // the mouse capture when the message arrived
};

class ControlHost : public CWnd {
 public:
  ControlHost() {
    CreateEx(0, nullptr, "control host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 320,
             200, nullptr, nullptr);
  }
  ~ControlHost() override {
    if (m_hWnd) DestroyWindow();
  }

  std::vector<HostMessage> received;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    received.push_back({WM_COMMAND, wParam, lParam, ::GetCapture()});
    return CWnd::OnCommand(wParam, lParam);
  }
  LRESULT OnButtonDown(WPARAM wParam, LPARAM lParam) {
    received.push_back({kDrawButtonDownMessage, wParam, lParam, ::GetCapture()});
    return 0;
  }
  LRESULT OnButtonUp(WPARAM wParam, LPARAM lParam) {
    received.push_back({kDrawButtonUpMessage, wParam, lParam, ::GetCapture()});
    return 0;
  }

  DECLARE_MESSAGE_MAP()
};


// Dispatches the thread's waiting messages the way the program's loop does (pre-translation
// included), until none is left.
inline void PumpLikeTheProgram() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (AfxPreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
