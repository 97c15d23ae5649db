/*
 * Holds the registered wall and dialogs as plain pointers: nothing is owned here, and both are
 * null until set.
 */
#include "devices/list/DeviceWall.h"

namespace {
IDeviceWall* g_wall = nullptr;
IDeviceDialogs* g_dialogs = nullptr;
}  // namespace

void SetDeviceWall(IDeviceWall* wall) { g_wall = wall; }
IDeviceWall* DeviceWall() { return g_wall; }
void SetDeviceDialogs(IDeviceDialogs* dialogs) { g_dialogs = dialogs; }
IDeviceDialogs* DeviceDialogs() { return g_dialogs; }
