#include "support/TestWindow.h"

namespace testing_support {

namespace {
const char kClassName[] = "WardvueTestWindow";
// Making the first window of a program under Wine on a busy machine can take many seconds.
constexpr DWORD kWindowThreadWaitMs = 60000;
}

TestWindow::TestWindow(int width, int height, std::function<void(HDC)> paint)
    : width_(width), height_(height), paint_(std::move(paint)) {
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, &TestWindow::ThreadMain, this, 0, nullptr);
  WaitForSingleObject(ready_, kWindowThreadWaitMs);
}

TestWindow::~TestWindow() {
  // The thread uses this object until it ends, and a process that ends while a thread of it
  // still runs can hang in Wine's exit: a window made after the constructor stopped waiting is
  // closed as well, and the thread is always waited for.
  if (thread_) {
    if (ready_) WaitForSingleObject(ready_, INFINITE);
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (ready_) CloseHandle(ready_);
}

void TestWindow::Redraw() {
  if (window_) SendMessageA(window_, WM_APP, 0, 0);
}

DWORD WINAPI TestWindow::ThreadMain(void* param) {
  TestWindow* self = static_cast<TestWindow*>(param);
  WNDCLASSA wc{};
  wc.lpfnWndProc = &TestWindow::WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClassName;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RegisterClassA(&wc);  // fails harmlessly when another window registered it already

  RECT frame{0, 0, self->width_, self->height_};
  AdjustWindowRect(&frame, WS_POPUP, FALSE);
  self->window_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, "test window", WS_POPUP | WS_VISIBLE, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  wc.hInstance, self);
  if (self->window_) {
    SetWindowLongPtrA(self->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    UpdateWindow(self->window_);
  }
  SetEvent(self->ready_);
  if (!self->window_) return 1;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

LRESULT CALLBACK TestWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  TestWindow* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (self && self->paint_) self->paint_(dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_APP:
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      GdiFlush();
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (self) self->window_ = nullptr;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

}  // namespace testing_support
