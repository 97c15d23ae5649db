#include "LogViewerWindow.h"

namespace {

const char kClassName[] = "TolvakitTestLogViewer";

}  // namespace

LogViewerWindow::LogViewerWindow(const char* title) : title_(title) {
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, &LogViewerWindow::ThreadMain, this, 0, nullptr);
  WaitForSingleObject(ready_, 30000);
  // Under Wine a new window's thread may first need an answer from this thread before it serves
  // messages; the log sink's send blocks this thread's own message handling, so the viewer is
  // made to answer once here, where this thread still answers what it is asked meanwhile.
  DWORD_PTR ignored = 0;
  if (window_) SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
}

LogViewerWindow::~LogViewerWindow() {
  if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
  if (thread_) {
    WaitForSingleObject(thread_, 30000);
    CloseHandle(thread_);
  }
  if (ready_) CloseHandle(ready_);
}

std::vector<CopyDataDelivery> LogViewerWindow::DeliveriesWith(const std::string& marker) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<CopyDataDelivery> found;
  for (const CopyDataDelivery& delivery : deliveries_)
    if (delivery.bytes.find(marker) != std::string::npos) found.push_back(delivery);
  return found;
}

DWORD WINAPI LogViewerWindow::ThreadMain(void* self) {
  auto* viewer = static_cast<LogViewerWindow*>(self);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &LogViewerWindow::WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);  // a second viewer finds the class there already
  viewer->window_ = CreateWindowExA(0, kClassName, viewer->title_.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                    nullptr, nullptr, windowClass.hInstance, viewer);
  SetEvent(viewer->ready_);
  if (!viewer->window_) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

LRESULT CALLBACK LogViewerWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                                 reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams));
  }
  auto* viewer = reinterpret_cast<LogViewerWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && viewer) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
    CopyDataDelivery delivery{w, data->dwData, data->cbData,
                              std::string(static_cast<const char*>(data->lpData), data->cbData)};
    std::lock_guard<std::mutex> hold(viewer->lock_);
    viewer->deliveries_.push_back(delivery);
    return TRUE;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, w, l);
}
