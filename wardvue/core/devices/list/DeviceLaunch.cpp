/*
 * Checks a device's address and port, builds a web URL from them and opens it through the launch
 * seam; it also starts the record player. OpenDeviceWebPage launches only what BuildDeviceWebUrl
 * accepted and otherwise shows the refused address through KeyMessageBox.
 */
#include "devices/list/DeviceLaunch.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "helpers/ClientHelpers.h"
#include "mfc/core/CStringArray.h"
#include "seams/Launcher.h"
#include "views/StartProgram.h"

namespace {

bool OnlyDigitsAndDots(const char* text) {
  for (const char* c = text; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c)) && *c != '.') return false;
  return true;
}

// Four numbers of 0..255, each written with at most three digits.
bool IsDottedIpv4(const CString& address) {
  CStringArray parts;
  SplitString(address, &parts, '.');
  // The closing dot is tested by itself, so "1.2.3.4." is refused whatever pieces SplitString
  // makes of it.
  if (parts.GetSize() != 4 || address[address.GetLength() - 1] == '.') return false;
  for (int i = 0; i < parts.GetSize(); ++i) {
    if (parts[i].IsEmpty() || parts[i].GetLength() > 3) return false;
    int value = -1;
    if (std::sscanf(parts[i], "%d", &value) != 1 || value < 0 || value > 255) return false;
  }
  return true;
}

bool IsHostName(const char* text) {
  if (!*text || *text == '.' || *text == '-') return false;
  // The cast keeps bytes above 127 from reaching isalnum as negative values, which would be
  // undefined behaviour.
  for (const char* c = text; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '-' && *c != '.') return false;
  return std::strlen(text) <= 253;
}

}  // namespace

int KeyMessageBox(HWND owner, const char* textKey, const char* captionKey, UINT style,
                  const char* prefix) {
  // A key without a text is shown itself, and a missing caption is left blank.
  const char* text = g_language.GetText(textKey);
  const char* caption = g_language.GetText(captionKey);
  const CString message = CString(prefix) + (text ? text : textKey);
  return ClientMessageBox(owner, message, caption ? caption : "", style);
}

bool BuildDeviceWebUrl(const char* address, int port, CString* url) {
  if (!address || !url || port < 1 || port > 65535) return false;
  CString host = address;
  // Text of digits and dots alone must be a full IPv4 address, so "10.0.5" is refused and not
  // tried as a host name.
  if (OnlyDigitsAndDots(address)) {
    if (!IsDottedIpv4(host)) return false;
    NormalizeDottedIp(&host);
  } else if (!IsHostName(address)) {
    return false;
  }
  url->Format("http://%s:%d", static_cast<const char*>(host), port);
  return true;
}

void OpenDeviceWebPage(HWND owner, const char* address, int port) {
  CString url;
  if (BuildDeviceWebUrl(address, port, &url)) {
    seams::LaunchShellOpen("open", url, SW_SHOWNORMAL);
    return;
  }
  char text[200];
  std::snprintf(text, sizeof text, "%s:%d\r\n", address ? address : "", port);
  KeyMessageBox(owner, "#0430", "#0157", MB_OK, text);
}

bool StartRecordPlayer(HWND owner) { return StartProgram("QivPlayer.exe", false, owner); }
