/*
 * Lends out the context for a window's whole area, title bar and frame included, for the life of
 * the object.
 */
#include "mfc/CWindowDC.h"

#include "mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* window) : m_hWnd(window->GetSafeHwnd()) {
  // The window handle is kept in m_hWnd because ReleaseDC needs it again. For a null handle
  // Windows gives the context of the whole screen.
  Attach(::GetWindowDC(m_hWnd));
}

// Detaching first leaves the base class no handle to delete: a context from GetWindowDC has to be
// released, not deleted.
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
