/*
 * Routes the two drawn-button messages to the host's recording handlers.
 */
#include "ControlHost.h"

BEGIN_MESSAGE_MAP(ControlHost, CWnd)
  ON_MESSAGE(kDrawButtonDownMessage, &ControlHost::OnButtonDown)
  ON_MESSAGE(kDrawButtonUpMessage, &ControlHost::OnButtonUp)
END_MESSAGE_MAP()
