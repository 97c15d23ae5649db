/*
 * Wraps a DomainResolver for callers that expect 1 or 0, giving each object a resolver of its own.
 */
#include "panelkit/CQivDomainToIP.h"

#include "net/DomainResolver.h"

namespace {

// The callers' out buffers hold 48 bytes.
constexpr size_t kOutSize = 48;

std::unique_ptr<wvnet::DomainResolver> NewResolver() {
  return std::make_unique<wvnet::DomainResolver>(wvnet::RedirectForm::kPortRequired);
}

}  // namespace

CQivDomainToIP::CQivDomainToIP() : m_resolver(NewResolver()) {}

CQivDomainToIP::CQivDomainToIP(const CQivDomainToIP&) : m_resolver(NewResolver()) {}

CQivDomainToIP& CQivDomainToIP::operator=(const CQivDomainToIP& other) {
  // Nothing is taken from other; this object just drops its own socket and needs InitSocket again.
  if (this != &other) CloseSocket();
  return *this;
}

// Defined here, where DomainResolver is a complete type, because unique_ptr needs that to delete
// it.
CQivDomainToIP::~CQivDomainToIP() = default;

int CQivDomainToIP::InitSocket() { return m_resolver->InitSocket() ? 1 : 0; }

int CQivDomainToIP::DoMainToIP(const char* host, char* out) {
  return m_resolver->Resolve(host, out, kOutSize) ? 1 : 0;
}

void CQivDomainToIP::CloseSocket() { m_resolver->CloseSocket(); }
