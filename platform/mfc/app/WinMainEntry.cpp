// The program entry of programs built on the window layer: link the wvmfcmain library and
// define one global object derived from CWinApp.
#include <windows.h>

#include "mfc/app/CWinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  return AfxWinMain(instance, previous, commandLine, show);
}
