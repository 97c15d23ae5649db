#pragma once
#include <functional>

#include "b_camera/CameraSettings.h"
#include "b_camera/CgiResponder.h"

namespace fakes {

// Changes the camera's settings under its lock.
using SettingsUpdate = std::function<void(const std::function<void(CameraSettings&)>&)>;

// The camera's settings requests: picture parameters and camera_control, the Wi-Fi scan, the
// alarm switches, the factory parameters (HTTP Basic authorization) and the factory reset.
void RouteSettingsRequests(CgiResponder& cgi, SettingsUpdate update);

}  // namespace fakes
