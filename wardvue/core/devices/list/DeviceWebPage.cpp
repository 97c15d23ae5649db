/*
 * Forwards to the three-argument overload, passing null as its first argument.
 */
#include "devices/list/DeviceWebPage.h"

#include "devices/list/DeviceLaunch.h"

void OpenDeviceWebPage(const char* address, int port) { OpenDeviceWebPage(nullptr, address, port); }
