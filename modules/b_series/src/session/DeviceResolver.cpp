#include "DeviceResolver.h"

#include "net/DomainResolver.h"

namespace bseries {

void ResolveDeviceHost(const char* host, char* resolved, size_t resolvedSize) {
  wvnet::DomainResolver resolver(wvnet::RedirectForm::kPortOptional);
  if (!resolver.InitSocket()) return;
  resolver.Resolve(host, resolved, resolvedSize);
}

}  // namespace bseries
