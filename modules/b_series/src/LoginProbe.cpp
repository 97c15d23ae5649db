/*
 * Sends one camera-parameter request and classifies the answer by marker text, and separately
 * compares the value in a brand reply with an expected word; both judgements work on plain
 * strings.
 */
#include "LoginProbe.h"

#include <cstdio>

#include "CgiRequests.h"
#include "CgiText.h"
#include "SeriesTraits.h"

namespace bseries {

int JudgeProbeReply(const std::string& reply) {
  if (reply.empty()) return kProbeNoAnswer;
  // Upper-casing lets the markers match in whatever letter case the camera answers; the refusal is
  // tested first, so it wins if both texts occur.
  const std::string upper = UpperCase(reply);
  if (upper.find("401 UNAUTHORIZED") != std::string::npos) return kProbeRefused;
  if (upper.find("VAR RESOLUTION") != std::string::npos) return kProbeAccepted;
  return kProbeNoAnswer;
}

int ProbeLogin(const char* account, const char* password, const char* address, unsigned short port) {
  const std::string request = CameraParamsRequest(account ? account : "", password ? password : "");
  return JudgeProbeReply(ExchangeCgi(address, port, request, kLoginProbeWindow));
}

bool ReplyNamesBrand(const std::string& reply, const char* brandWord) {
  static const char kKey[] = "var mid=";
  const size_t at = reply.find(kKey);
  if (at == std::string::npos) return false;
  // sizeof counts the terminating NUL, so minus 1 lands on the first character after the equals
  // sign.
  const size_t begin = at + sizeof kKey - 1;
  const size_t end = reply.find(';', begin);
  if (end == std::string::npos) return false;
  char expected[80];
  std::snprintf(expected, sizeof expected, kBrandValueFormat, brandWord ? brandWord : "");
  return reply.compare(begin, end - begin, expected) == 0;
}

}  // namespace bseries
