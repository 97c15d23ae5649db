#pragma once
#include <string>

namespace bseries {

// Results of the CGI login probe.
constexpr int kProbeRefused = 1;
constexpr int kProbeAccepted = 2;
constexpr int kProbeNoAnswer = -1;

// Reads the camera parameters with the account: kProbeAccepted when the reply carries
// "VAR RESOLUTION", kProbeRefused for "401 UNAUTHORIZED" (both upper-cased), else kProbeNoAnswer.
int ProbeLogin(const char* account, const char* password, const char* address, unsigned short port);

// How a probe reply is judged.
int JudgeProbeReply(const std::string& reply);

// True when a brand reply's "var mid=" value (quotes and all) is brandWord in the series' quotes.
bool ReplyNamesBrand(const std::string& reply, const char* brandWord);

}  // namespace bseries
