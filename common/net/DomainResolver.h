#pragma once
#include <winsock2.h>

#include <cstddef>

#include "WinsockSession.h"
#include "net/RedirectHost.h"

namespace wvnet {

// Turns a device address as the operator typed it (a dotted IPv4 address or a host name) into
// the address to connect to. A name is looked up; when the address found answers a plain
// "GET /" on port 80 with a redirect, the host named in its "Location:" header wins, which
// serves dynamic-DNS names whose web server forwards visitors to the camera.
//
// Usage: InitSocket, then Resolve. One object per caller; blocks for up to about 2 s to connect
// and four receive rounds of about 2.1 s each.
class DomainResolver {
 public:
  // Looks a name up; the system's host database unless a test gives its own.
  using Lookup = bool (*)(const char* name, char* out, size_t outSize);

  explicit DomainResolver(RedirectForm form, Lookup lookup = nullptr);
  ~DomainResolver();
  DomainResolver(const DomainResolver&) = delete;
  DomainResolver& operator=(const DomainResolver&) = delete;

  // Makes a fresh TCP socket with a 2000 ms receive time-out (closing one that is open).
  bool InitSocket();

  // Writes the address to connect to into out (outSize of 48 or more). True when host was
  // already a dotted address (no lookup, no connection) or a redirect named a host. False for
  // every failure; after a successful lookup out holds the looked-up address even then.
  bool Resolve(const char* host, char* out, size_t outSize);

  // Shuts the socket down and closes it; then waits 200 ms as the device modules expect.
  void CloseSocket();

  bool HasSocket() const { return socket_ != INVALID_SOCKET; }

 private:
  bool ConnectPort80(const char* address);
  bool SendRequest(const char* host);
  bool ReceiveRedirect(char* out, size_t outSize);

  RedirectForm form_;
  Lookup lookup_;
  wv::WinsockSession winsock_;
  SOCKET socket_ = INVALID_SOCKET;
};

}  // namespace wvnet
