#pragma once
// What the device list starts outside the client: a device's web page in the browser (through
// the launch seam) and the record player.
#include <windows.h>

#include "mfc/core/CString.h"

// "http://<address>:<port>" for a dotted IPv4 address (written without leading zeros) or a host
// name of letters, digits, '-' and '.', with a port from 1 to 65535. False for anything else,
// which must never reach the shell.
bool BuildDeviceWebUrl(const char* address, int port, CString* url);
// Opens the URL with the shell; anything else is refused with a box naming the address.
void OpenDeviceWebPage(HWND owner, const char* address, int port);

// Starts "<program folder>QivPlayer.exe" even when one is open; a missing program shows "#0318".
bool StartRecordPlayer(HWND owner);

// A box with the texts of two language keys (text after prefix); the box's answer.
int KeyMessageBox(HWND owner, const char* textKey, const char* captionKey, UINT style,
                  const char* prefix = "");
