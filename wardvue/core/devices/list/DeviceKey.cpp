/*
 * Uses the device name unchanged as its key; null gives an empty key.
 */
#include "devices/list/DeviceKey.h"

CString DeviceKey(const char* alias) { return CString(alias ? alias : ""); }
