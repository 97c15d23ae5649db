/*
 * Leaves the surface unpainted and forwards graph notices to the registered callback, with its
 * user pointer, before the default handling runs.
 */
#include "controls/SolidStatic.h"

BEGIN_MESSAGE_MAP(CSolidStatic, CStatic)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR_REFLECT()
  ON_MESSAGE(WM_GRAPHNOTIFY, &CSolidStatic::OnGraphNotify)
END_MESSAGE_MAP()

void CSolidStatic::SetEventCallback(SolidStaticCallback callback, void* user) {
  if (!callback) return;
  m_callback = callback;
  m_user = user;
}

BOOL CSolidStatic::OnEraseBkgnd(CDC*) { return TRUE; }

// A null brush means this control chooses no colours itself.
HBRUSH CSolidStatic::CtlColor(CDC*, UINT) { return nullptr; }

LRESULT CSolidStatic::OnGraphNotify(WPARAM wParam, LPARAM lParam) {
  if (m_callback) m_callback(wParam, lParam, m_user);
  return Default();
}
