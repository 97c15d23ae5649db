/*
 * Takes a window's client DC and releases it before ~CDC could delete it.
 */
#include "mfc/gdi/CClientDC.h"

#include "mfc/window/CWnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* window) : m_hWnd(window->GetSafeHwnd()) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }
