#pragma once
// GDI+ for Panelkit's skinned windows: started once, by the first skinned window, and never
// shut down (the library may be in use until the process ends). Includes the GDI+ headers.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

void EnsureGdiplusStarted();

// The sans-serif family to draw with: Arial, else the first installed of a few faces like it,
// else the system's first installed family (never one that draws nothing).
const Gdiplus::FontFamily& SansSerifFamily();
