#pragma once
// GDI+ for Panelkit's skinned windows: started once, by the first skinned window, and never
// shut down (the library may be in use until the process ends). Includes the GDI+ headers.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

void EnsureGdiplusStarted();

// The sans-serif family to draw with: Arial, or the generic sans-serif family where the
// system has no Arial.
const Gdiplus::FontFamily& SansSerifFamily();
