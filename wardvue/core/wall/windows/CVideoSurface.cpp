/*
 * Wraps one child window that others draw into through its handle or device context. The flag
 * pointer given to Create is kept in the window's user data, and the paint handler reads it on
 * each WM_PAINT to decide between leaving the picture alone and filling black. Create must succeed
 * before the other calls have an effect; with no window they do nothing.
 */
#include "wall/windows/CVideoSurface.h"

#include <cstdio>

namespace {
const char kClassName[] = "WardvueVideoSurface";

void RegisterSurfaceClass() {
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC | CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
}
}  // namespace

CVideoSurface::~CVideoSurface() { Destroy(); }

LRESULT CALLBACK CVideoSurface::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint run even when nothing is drawn, because they validate the update
      // region; without them Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(window, &paint);
      const auto* playing = reinterpret_cast<const volatile int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      if (dc && playing && !*playing) FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCHITTEST:
      // Clicks fall through to the view, which owns selection, buttons and dragging.
      return HTTRANSPARENT;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool CVideoSurface::Create(HWND parent, int index, const volatile int* playing) {
  RegisterSurfaceClass();
  char text[32];
  std::snprintf(text, sizeof text, "static%d", index);
  m_window = CreateWindowExA(0, kClassName, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xFFFF)),
                             GetModuleHandleA(nullptr), nullptr);
  if (!m_window) return false;
  // The class starts with DefWindowProcA, and WindowProc is put in only after the flag pointer is
  // stored, so its first paint already finds the pointer.
  SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(playing));
  SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  m_dc = GetDC(m_window);
  return true;
}

void CVideoSurface::Destroy() {
  if (m_window) {
    if (m_dc) ReleaseDC(m_window, m_dc);
    // Destroying the parent destroys this child too, so the handle may already be dead here.
    if (IsWindow(m_window)) DestroyWindow(m_window);
  }
  m_window = nullptr;
  m_dc = nullptr;
}

void CVideoSurface::MoveTo(const RECT& rect) {
  if (m_window) {
    MoveWindow(m_window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }
}

void CVideoSurface::FillBlack() {
  if (!m_window || !m_dc) return;
  RECT client;
  GetClientRect(m_window, &client);
  FillRect(m_dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}
