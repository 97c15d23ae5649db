/*
 * Runs BeginPaint and EndPaint, then drops the released handle before the base destructor.
 */
#include "mfc/gdi/CPaintDC.h"

#include "mfc/window/CWnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window->GetSafeHwnd()) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}
