#pragma once
#include <string>

namespace bseries {

// Results of the CGI login probe.
constexpr int kProbeRefused = 1;
constexpr int kProbeAccepted = 2;
constexpr int kProbeNoAnswer = -1;

// Asks the camera whether it takes the account: the B build reads the camera parameters with it,
// the L build sends its login request. kProbeAccepted, kProbeRefused or kProbeNoAnswer.
int ProbeLogin(const char* account, const char* password, const char* address, unsigned short port);

// How a B camera's parameter reply is judged: kProbeAccepted when it carries "VAR RESOLUTION",
// kProbeRefused for "401 UNAUTHORIZED" (both upper-cased), else kProbeNoAnswer.
int JudgeProbeReply(const std::string& reply);

// How an L camera's login reply is judged: kProbeRefused for "401 UNAUTHORIZED" (upper-cased)
// or an empty account; kProbeAccepted only for a 2xx reply whose body (after the headers, never
// the request line a camera may echo) holds both the account and the password, case aside; an
// empty password matches nothing. Anything else: kProbeNoAnswer.
int JudgeLoginReply(const std::string& reply, const std::string& account, const std::string& password);

// Whether an account can be put to the camera at all. The L build refuses an empty account and
// texts holding CR or LF (they would end the request line).
bool CredentialsUsable(const char* account, const char* password);

// True when a brand reply's "var mid=" value (quotes and all) is brandWord in the series' quotes.
bool ReplyNamesBrand(const std::string& reply, const char* brandWord);

}  // namespace bseries
