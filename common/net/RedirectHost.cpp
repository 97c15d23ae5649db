/*
 * Narrows views over the reply step by step, from header line to URL to host, and copies only the
 * checked host out.
 */
#include "net/RedirectHost.h"

#include <cstring>
#include <string_view>

#include "net/HostText.h"

namespace wvnet {

bool ParseRedirectHost(const char* reply, RedirectForm form, char* out, size_t outSize) {
  if (!reply) return false;
  const std::string_view text(reply);
  const size_t header = text.find("Location:");
  if (header == std::string_view::npos) return false;
  const size_t lineEnd = text.find("\r\n", header);
  if (lineEnd == std::string_view::npos) return false;
  const std::string_view value = text.substr(header + 9, lineEnd - (header + 9));

  const size_t scheme = value.find("http://");
  if (scheme == std::string_view::npos) return false;
  const std::string_view rest = value.substr(scheme + 7);
  if (form == RedirectForm::kPortRequired && rest.find(':') == std::string_view::npos) return false;

  const std::string_view host = rest.substr(0, rest.find_first_of(":/"));
  if (!IsHostNameText(host.data(), host.size(), kMaxRedirectHost)) return false;
  return CopyBounded(host.data(), host.size(), out, outSize);
}

}  // namespace wvnet
