#include "devices/DeviceWebPage.h"

// Filled by the device list with its address check and the launcher.
void OpenDeviceWebPage(const char*, int) {}
