/*
 * Puts an account to the camera over one CGI exchange and sorts the reply into accepted, refused
 * or no answer. ProbeLogin turns null texts into empty ones, sends the request of the series the
 * module is built for, and hands the reply to the matching judge function, which works on text
 * alone. The brand check likewise only reads a reply handed to it.
 */
#include "LoginProbe.h"

#include <cstdio>
#include <cctype>
#include <cstring>

#include "CgiRequests.h"
#include "CgiText.h"
#include "SeriesTraits.h"

namespace bseries {

namespace {

// "HTTP/x.y 2.." at the start of the reply.
bool StatusIsSuccess(const std::string& reply) {
  if (reply.compare(0, 5, "HTTP/") != 0) return false;
  const size_t space = reply.find(' ');
  // For "HTTP/1.1 200 OK" the space is at 8, so position 9 must hold '2' and positions 10 and 11
  // digits.
  return space != std::string::npos && space < reply.find("\r\n") && space + 3 < reply.size() &&
         reply[space + 1] == '2' && std::isdigit(static_cast<unsigned char>(reply[space + 2])) &&
         std::isdigit(static_cast<unsigned char>(reply[space + 3]));
}

bool HoldsLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

int JudgeProbeReply(const std::string& reply) {
  if (reply.empty()) return kProbeNoAnswer;
  const std::string upper = UpperCase(reply);
  // Refusal is looked for first, so a reply holding both texts counts as refused.
  if (upper.find("401 UNAUTHORIZED") != std::string::npos) return kProbeRefused;
  if (upper.find("VAR RESOLUTION") != std::string::npos) return kProbeAccepted;
  return kProbeNoAnswer;
}

int JudgeLoginReply(const std::string& reply, const std::string& account, const std::string& password) {
  if (reply.empty()) return kProbeNoAnswer;
  if (UpperCase(reply).find("401 UNAUTHORIZED") != std::string::npos || account.empty()) return kProbeRefused;
  // An empty password would be found at position 0 of any body, so it is turned away before the
  // search.
  if (password.empty() || !StatusIsSuccess(reply)) return kProbeNoAnswer;
  const size_t headerEnd = reply.find("\r\n\r\n");
  if (headerEnd == std::string::npos) return kProbeNoAnswer;
  const std::string body = UpperCase(reply.substr(headerEnd + 4));
  const bool both = body.find(UpperCase(account)) != std::string::npos &&
                    body.find(UpperCase(password)) != std::string::npos;
  return both ? kProbeAccepted : kProbeNoAnswer;
}

bool CredentialsUsable(const char* account, const char* password) {
  if constexpr (!kLSeries) return true;
  return account && account[0] && !HoldsLineBreak(account) && !HoldsLineBreak(password);
}

int ProbeLogin(const char* account, const char* password, const char* address, unsigned short port) {
  const std::string user = account ? account : "";
  const std::string secret = password ? password : "";
  if constexpr (kLSeries)
    return JudgeLoginReply(ExchangeCgi(address, port, LoginRequest(user, secret), kLoginProbeWindow), user, secret);
  return JudgeProbeReply(ExchangeCgi(address, port, CameraParamsRequest(user, secret), kLoginProbeWindow));
}

bool ReplyNamesBrand(const std::string& reply, const char* brandWord) {
  static const char kKey[] = "var mid=";
  const size_t at = reply.find(kKey);
  if (at == std::string::npos) return false;
  // sizeof counts the terminating NUL: 9 - 1 = 8 lands on the first character after '='.
  const size_t begin = at + sizeof kKey - 1;
  const size_t end = reply.find(';', begin);
  if (end == std::string::npos) return false;
  char expected[80];
  std::snprintf(expected, sizeof expected, kBrandValueFormat, brandWord ? brandWord : "");
  return reply.compare(begin, end - begin, expected) == 0;
}

}  // namespace bseries
