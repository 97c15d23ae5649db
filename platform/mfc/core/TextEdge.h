#pragma once
// The text edge of the window layer: texts inside the programs are UTF-8 (CString holds UTF-8
// bytes); windows, controls, menus, dialogs and file names take and give UTF-16 through the
// wide Win32 functions. Every text crosses here, so any language shows whatever the system's
// ANSI code page is.
#include <windows.h>

#include <string>

#include "mfc/core/CString.h"
#include "mfc/WvMfcApi.h"

// UTF-8 to UTF-16; null gives an empty text. Invalid bytes become U+FFFD.
WVMFC_API std::wstring AfxWide(const char* utf8);
// UTF-16 to UTF-8; length -1 reads up to the terminating zero.
WVMFC_API CString AfxUtf8(const wchar_t* wide, int length = -1);

// A window's text, read through the wide function.
WVMFC_API CString AfxGetWindowText(HWND window);

// Copies a UTF-8 text into a fixed buffer of size bytes: at most size - 1 bytes, never cutting a
// character in two, always terminated (null text: empty). Source and buffer may overlap. The
// bytes copied.
WVMFC_API int AfxCopyUtf8(char* buffer, size_t size, const char* text);
