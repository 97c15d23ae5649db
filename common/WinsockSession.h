#pragma once
#include <winsock2.h>

namespace wv {

// Winsock 2.2 held for the lifetime of the owner (Winsock counts its start-ups, so every
// user can hold its own).
class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockSession() {
    if (started_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;

 private:
  bool started_ = false;
};

}  // namespace wv
