/*
 * The alias itself is the key; null gives an empty one.
 */
#include "devices/DeviceKey.h"

CString DeviceKey(const char* alias) { return CString(alias ? alias : ""); }
