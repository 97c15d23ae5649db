/*
 * Borrows a window DC and releases it against the same window handle.
 */
#include "mfc/gdi/CWindowDC.h"

#include "mfc/window/CWnd.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* window) : m_hWnd(window->GetSafeHwnd()) {
  Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
