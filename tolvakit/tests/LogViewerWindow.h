#pragma once
// Stands in for the outside log viewer: a real top-level window with the given title, on a
// thread of its own, that keeps every WM_COPYDATA it receives.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

struct CopyDataDelivery {
  WPARAM sender;
  ULONG_PTR word;
  DWORD declaredLength;
  std::string bytes;  // all declaredLength bytes, the NUL included
  // The text up to its NUL.
  std::string Text() const { return std::string(bytes.c_str()); }
};

class LogViewerWindow {
 public:
  explicit LogViewerWindow(const char* title);
  ~LogViewerWindow();
  LogViewerWindow(const LogViewerWindow&) = delete;
  LogViewerWindow& operator=(const LogViewerWindow&) = delete;

  HWND Handle() const { return window_; }
  // What arrived from lines whose text holds the marker (other programs on the machine may log
  // to any viewer that is up).
  std::vector<CopyDataDelivery> DeliveriesWith(const std::string& marker) const;

 private:
  static DWORD WINAPI ThreadMain(void* self);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  std::string title_;
  HWND window_ = nullptr;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  mutable std::mutex lock_;
  std::vector<CopyDataDelivery> deliveries_;
};
