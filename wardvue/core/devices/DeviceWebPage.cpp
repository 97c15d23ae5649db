/*
 * Calls the overload that takes an owner window, with none.
 */
#include "devices/DeviceWebPage.h"

#include "devices/DeviceLaunch.h"

void OpenDeviceWebPage(const char* address, int port) { OpenDeviceWebPage(nullptr, address, port); }
