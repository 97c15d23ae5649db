#pragma once
#include <windows.h>

// Local connections are served at once, and the live stream comes to 127.0.0.1, never to a
// real multicast group. Call before the first relay client starts.
inline bool TurnOnRelaySeams() {
  SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS", "0");
  SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_LIVE_LOOPBACK", "1");
  return true;
}
