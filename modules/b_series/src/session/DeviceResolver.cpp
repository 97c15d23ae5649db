#include "DeviceResolver.h"

#include <cstring>

#include "net/DomainResolver.h"
#include "net/HostText.h"

namespace bseries {

void ResolveDeviceHost(const char* host, char* resolved, size_t resolvedSize) {
  // An address is its own answer: no resolver socket is made for it. A reconnecting link
  // resolves its camera's host at every attempt, and each socket made and closed costs system
  // calls and the resolver's pause after closing it.
  if (host && wvnet::IsDottedIPv4(host)) {
    wvnet::CopyBounded(host, std::strlen(host), resolved, resolvedSize);
    return;
  }
  wvnet::DomainResolver resolver(wvnet::RedirectForm::kPortOptional);
  if (!resolver.InitSocket()) return;
  resolver.Resolve(host, resolved, resolvedSize);
}

}  // namespace bseries
