#pragma once
#include "b_camera/CgiResponder.h"
#include "b_camera/SettingsCgi.h"

namespace fakes {

// The L cameras' own CGI requests on top of the B cameras' settings requests: the login
// request, picture parameters under "vbright" and "vcontrast", the alarm write and factory reset
// with loginuse= and loginpas=, and the factory parameters with the account in the query and
// texts in double quotes (the brand among them).
void RouteLCameraRequests(CgiResponder& cgi, SettingsUpdate update);

}  // namespace fakes
