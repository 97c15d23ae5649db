/*
 * Builds the text of the camera's HTTP requests and carries one request over a short-lived
 * connection. The builders only join strings from the login and, for some, a factory record,
 * switches or a direction; SendCameraRequest does the network part and knows nothing of the
 * content. The header helpers end each of their lines with CRLF but add no empty line, so a
 * builder must close its request with one more kEnd.
 */
#include "CameraRequests.h"

#include <cstring>

#include "CgiText.h"
#include "net/HttpClientSocket.h"

namespace cseries {
namespace {

using camshared::PercentEncode;

constexpr char kEnd[] = "\r\n";

constexpr char kHeaderSetAAccept[] =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/msword, application/x-ms-application,application/x-ms-xbap, "
    "application/vnd.ms-xpsdocument, application/xaml+xml, */*";
// Differs from the set A text only in the missing space before application/x-shockwave-flash. The
// strings are part of what the camera receives, so the near copies stay separate.
constexpr char kHeaderSetBAccept[] =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg,application/x-shockwave-flash, "
    "application/msword, application/x-ms-application,application/x-ms-xbap, "
    "application/vnd.ms-xpsdocument, application/xaml+xml, */*";
// Same types again with other spacing: here the space is missing before
// application/vnd.ms-xpsdocument instead of before application/x-ms-xbap.
constexpr char kPtzAccept[] =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg,application/x-shockwave-flash, "
    "application/msword, application/x-ms-application, application/x-ms-xbap,application/vnd.ms-xpsdocument, "
    "application/xaml+xml, */*";
constexpr char kAgentA[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022; 360SE)";
constexpr char kAgentB[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1;Trident/4.0; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";
// The move request's agent line runs into its encoding line, as the cameras have always got it.
constexpr char kPtzAgent[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022; 360SE)Accept-Encoding: gzip, deflate";
constexpr char kResetAgent[] =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727;.NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022; 360SE)";

std::string HostLine(const CameraLogin& login) {
  return "Host: " + login.connectAddress + ":" + std::to_string(login.port) + kEnd;
}

// Ends after the Connection line with no empty line, so that AccountCookie can still be appended
// to the header.
std::string HeaderSet(const char* accept, const char* agent, const CameraLogin& login) {
  return std::string(accept) + kEnd + "Accept-Language: zh-cn" + kEnd + agent + kEnd + "Accept-Encoding: gzip, deflate" +
         kEnd + HostLine(login) + "Connection: Keep-Alive" + kEnd;
}

// Carries the login for requests whose URL has no account, such as the identity page and the
// factory write. The same two values go out under three pairs of names, and unencoded, unlike in
// UserPwd.
std::string AccountCookie(const CameraLogin& login) {
  const std::string& user = login.account;
  const std::string& pwd = login.password;
  return "Cookie: bRememberMe=1; userLastLogin=" + user + ";passwordLastLogin=" + pwd + "; bShowMenu=1; user=" +
         user + ";password=" + pwd + "; usr=" + user + "; pwd=" + pwd + "; usrLevel=0" + kEnd;
}

std::string UserPwd(const CameraLogin& login, const char* userKey, const char* pwdKey) {
  return std::string(userKey) + "=" + PercentEncode(login.account) + "&" + pwdKey + "=" + PercentEncode(login.password);
}

// Stops at the terminator or at the field's end. Factory records come in as raw caller bytes, so a
// field filled to its last byte may have no terminator.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// The first kEnd ends the request line and the second is the empty line that ends the request; no
// header lines go out at all.
std::string ParameterQueryRequest(const CameraLogin& login) {
  return "GET /get_camera_params.cgi?" + UserPwd(login, "user", "pwd") + " HTTP/1.1" + kEnd + kEnd;
}

std::string IdentityRequest(const CameraLogin& login) {
  return std::string("GET /get_tiborv.cgi? HTTP/1.1") + kEnd + HeaderSet(kHeaderSetAAccept, kAgentA, login) +
         AccountCookie(login) + kEnd;
}

std::string FactoryWriteRequest(const CameraLogin& login, const FactoryRecord& record) {
  return "GET /set_tiborv_factory_params.cgi?" + FactoryQuery(record) + " HTTP/1.1" + kEnd +
         HeaderSet(kHeaderSetAAccept, kAgentA, login) + AccountCookie(login) + kEnd;
}

std::string WifiListRequest(const CameraLogin& login) {
  return "GET /GetWifiRouterList.xml?" + UserPwd(login, "user", "password") + " HTTP/1.1" + kEnd +
         HeaderSet(kHeaderSetBAccept, kAgentB, login) + kEnd;
}

std::string WifiSearchRequest(const CameraLogin& login) {
  return "GET /searchwifi.xml?" + UserPwd(login, "user", "password") + " HTTP/1.1" + kEnd +
         HeaderSet(kHeaderSetBAccept, kAgentB, login) + kEnd;
}

std::string WifiScanRequest(const CameraLogin& login) {
  return "GET /wifi_scan.cgi?&" + UserPwd(login, "user", "pwd") + " HTTP/1.1" + kEnd + kEnd;
}

// Reads four bytes in the order motion, input, sound, I/O linkage. The array parameter is really a
// pointer, so the caller must supply all four. Each byte is written as a decimal number: 1 becomes
// "1", not the character with code 1.
std::string AlarmSwitchRequest(const CameraLogin& login, const uint8_t switches[4]) {
  // The five tabs belong to the URL as the cameras know it.
  return "GET /set_alarm.cgi?motion_armed=" + std::to_string(switches[0]) + "&input_armed=" +
         std::to_string(switches[1]) + "\t\t\t\t\t&sounddetect_armed=" + std::to_string(switches[2]) +
         "&iolinkage=" + std::to_string(switches[3]) + "&" + UserPwd(login, "user", "pwd") + " HTTP/1.1" + kEnd +
         kEnd;
}

std::string ResetRequest(const CameraLogin& login) {
  const std::string hostPort = login.connectAddress + ":" + std::to_string(login.port);
  const std::string& user = login.account;
  const std::string& pwd = login.password;
  return std::string("GET /reset.xml HTTP/1.1") + kEnd + "Accept: */*" + kEnd + "Accept-Language: zh-cn" + kEnd +
         "Referer: http://" + hostPort + "/devsetting.htm" + kEnd + "If-Modified-Since: 0" + kEnd +
         "Accept-Encoding: gzip, deflate" + kEnd + kResetAgent + kEnd + "Host: " + hostPort + kEnd +
         "Connection: Keep-Alive" + kEnd + "Cookie: user=" + user + "; password=" + pwd + "; usr=" + user +
         "; pwd=" + pwd + "; usrLevel=0; bRememberMe=0; userLastLogin=; passwordLastLogin=; bShowMenu=1; dwWindowMode=4" +
         kEnd + kEnd;
}

// The direction goes into the URL unencoded and must not be null. An empty one is allowed and
// gives "dir=&user=...", the form that presets use.
std::string PtzMoveRequest(const CameraLogin& login, const char* direction) {
  return "GET /moveptz.xml?dir=" + std::string(direction) + "&" + UserPwd(login, "user", "password") + " HTTP/1.1" +
         kEnd + kPtzAccept + kEnd + "Accept-Language: zh-cn" + kEnd + kPtzAgent + kEnd + HostLine(login) +
         "Connection: Keep-Alive" + kEnd + "Cookie: bRememberMe=0; userLastLogin=; passwordLastLogin=; bShowMenu=1" +
         kEnd + kEnd;
}

std::string FactoryQuery(const FactoryRecord& record) {
  // ParseFactoryReply stores -1 when the camera names no interval, so writing such a record back
  // sends 360. Zero counts as known and goes out as 0.
  const int interval = record.ddnsInterval < 0 ? 360 : record.ddnsInterval;
  return "mac=" + PercentEncode(Field(record.mac, sizeof record.mac)) +
         "&mac2=" + PercentEncode(Field(record.mac2, sizeof record.mac2)) +
         "&pid=" + PercentEncode(Field(record.pid, sizeof record.pid)) +
         "&sn=" + PercentEncode(Field(record.sn, sizeof record.sn)) +
         "&mid=" + PercentEncode(Field(record.mid, sizeof record.mid)) +
         "&zk_ddns_svr=" + PercentEncode(Field(record.ddnsServer, sizeof record.ddnsServer)) +
         "&zk_ddns_port=" + std::to_string(record.ddnsPort) + "&zk_ddns_interval=" + std::to_string(interval) +
         "&zk_ddns_name=" + PercentEncode(Field(record.ddnsName, sizeof record.ddnsName)) +
         "&zk_ddns_user=" + PercentEncode(Field(record.ddnsUser, sizeof record.ddnsUser)) +
         "&zk_ddns_pwd=" + PercentEncode(Field(record.ddnsPassword, sizeof record.ddnsPassword));
}

// Runs open, send, receive and close in that order, and gives up at the first step that does not
// return 1. The reply is written only after a successful receive, so a caller that passes an empty
// string can take an empty string afterwards as "no answer".
bool SendCameraRequest(const CameraLogin& login, const std::string& request, const RequestBudget& budget,
                       std::string* reply) {
  CHttpClientSocket client(login.connectAddress.c_str(), login.port);
  if (client.Open(budget.first, budget.last) != 1) return false;
  // The client refuses a request longer than its buffer whole, never a cut one.
  if (client.Send(request.c_str(), budget.sendAttempts) != 1) return false;
  const bool answered = client.Receive(budget.receivePolls) == 1;
  // Copies by length rather than up to a terminator, so a zero byte does not cut the reply, and
  // does so before the client is closed.
  if (answered && reply) reply->assign(client.GetReply(), client.ReplyLength());
  client.Close();
  return answered;
}

}  // namespace cseries
