#pragma once
// Turns a device address as the operator typed it into the address to connect to: a dotted
// address stays as it is; a name is looked up, and when that address answers on port 80 with a
// redirect whose URL carries a port, the host of the redirect wins.
// Usage: construct, InitSocket, DoMainToIP, destroy. Blocks for up to about 10 seconds.
#include <memory>

#include "panelkit/PanelkitApi.h"

namespace wvnet {
class DomainResolver;
}

class PANELKIT_API CQivDomainToIP {
 public:
  CQivDomainToIP();
  // A copy has no socket of its own until its InitSocket: two objects never share (and close)
  // one socket.
  CQivDomainToIP(const CQivDomainToIP& other);
  CQivDomainToIP& operator=(const CQivDomainToIP& other);
  virtual ~CQivDomainToIP();

  // A new TCP socket with a 2000 ms receive time-out; 0 when it cannot be made.
  int InitSocket();
  // Writes the address into out (48 bytes or more). 1 when host was a dotted address or a
  // redirect named a host; otherwise 0, and out holds the looked-up address when the lookup
  // found one (untouched when it did not).
  int DoMainToIP(const char* host, char* out);

 private:
  void CloseSocket();

  std::unique_ptr<wvnet::DomainResolver> m_resolver;
};
