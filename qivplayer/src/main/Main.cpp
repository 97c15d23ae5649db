// QivPlayer.exe: the record player's one application object; WinMain comes from the window
// layer's wvmfcmain.
#include "app/QivPlayerApp.h"

CQivPlayerApp theApp;
