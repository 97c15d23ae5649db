/*
 * Asks a device's web interface for its I/O attributes and shows the reply. RunDiagnosticQuery
 * goes through open, build, send, receive and show in that order on the caller's thread, and a
 * failed open or send ends it early.
 */
#include "DiagnosticQuery.h"

#include <windows.h>

#include "net/Base64.h"
#include "net/HttpClientSocket.h"
#include "seams/LibraryMessageBox.h"

namespace hseries {

namespace {

// Wire texts of the device's web interface, exactly as it expects them.
constexpr char kPath[] = "//cgi-bin//hi3510//param.cgi?cmd=getioattr";
constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";

// The socket retry budget the device protocol names (up to 201 creations); the client caps the
// attempts it really makes.
constexpr uint16_t kFirstAttempt = 1;
constexpr uint16_t kLastAttempt = 201;
constexpr int kSendAttempts = 20;
constexpr int kReplySeconds = 20;
constexpr unsigned long kReplyQuietMs = 500;

// SecureZeroMemory is used because the compiler may drop a plain memset on a string that is about
// to be destroyed.
void Wipe(std::string& text) {
  if (!text.empty()) SecureZeroMemory(&text[0], text.size());
}

}  // namespace

std::string DiagnosticRequest(const char* address, const char* account, const char* password) {
  // A null account or password counts as empty. Two nulls give ":", which encodes to "Og==", since
  // Basic authorization needs the colon in any case.
  std::string credentials = std::string(account ? account : "") + ":" + (password ? password : "");
  std::string encoded = wvnet::Base64Encode(credentials);
  Wipe(credentials);
  std::string request = std::string("GET ") + kPath + " HTTP/1.1\r\n" +
                        "Accept: */*\r\n"
                        "Accept-Language: zh-cn\r\n"
                        "Accept-Encoding: gzip, deflate\r\n"
                        "User-Agent: " + kUserAgent + "\r\n" +
                        "Host: " + (address ? address : "") + "\r\n" +
                        "Connection: Keep-Alive\r\n"
                        "Authorization: Basic " + encoded + "\r\n\r\n";
  Wipe(encoded);
  return request;
}

void RunDiagnosticQuery(const char* address, unsigned short port, const char* account, const char* password) {
  CHttpQuerySocket client(address, port);
  if (client.Open(kFirstAttempt, kLastAttempt) != 1) return;
  std::string request = DiagnosticRequest(address, account, password);
  const bool sent = client.Send(request.c_str(), kSendAttempts) == 1;
  // Wiped before the result is looked at, so a failed send clears this string too.
  Wipe(request);
  if (!sent) return;
  // The call's own result is ignored, so the box appears even when no answer came.
  client.ReceiveFor(kReplySeconds, kReplyQuietMs);
  ShowLibraryMessageBox(nullptr, client.GetReply(), nullptr, MB_OK);
}

}  // namespace hseries
