// Reelnest.exe: the NVR playback client's one application object; WinMain comes from the window
// layer's wvmfcmain.
#include "app/ReelnestApp.h"

CReelnestApp theApp;
