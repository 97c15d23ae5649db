/*
 * Resolves in stages over one socket: dotted text is copied straight out, while a name is looked
 * up, its address connected on port 80, sent a GET and read for a redirect. out is written after
 * the lookup and again only if a redirect host is found, so the looked-up address survives a later
 * failure. Once a connect has been tried, Resolve closes the socket, so the next Resolve needs a
 * new InitSocket.
 */
#include "net/DomainResolver.h"

#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "net/HostLookup.h"
#include "net/HostText.h"

namespace wvnet {

namespace {

constexpr unsigned short kRedirectPort = 80;
constexpr DWORD kReceiveTimeoutMs = 2000;
constexpr long kConnectWaitMs = 2000;
constexpr int kReceiveRounds = 4;
constexpr DWORD kRoundPauseMs = 100;
constexpr DWORD kClosePauseMs = 200;
constexpr size_t kReplyBufferSize = 1024;
// Longest host text that goes into the request (the longest DNS name).
constexpr size_t kMaxHostText = 253;

const char kRequestFormat[] =
    "GET / HTTP/1.1\r\n"
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg,application/x-shockwave-flash, "
    "application/msword,application/x-ms-application, application/x-ms-xbap,"
    "application/vnd.ms-xpsdocument, application/xaml+xml, */*"
    "Accept-Language: zh-cn\r\n"
    "Accept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)\r\n"
    "Host: %s\r\n"
    "Connection: Keep-Alive\r\n\r\n";

// The host goes into the request line by line: nothing that could end or split a header.
bool IsRequestableHost(const char* host) {
  if (!host || !*host) return false;
  const size_t length = std::strlen(host);
  if (length > kMaxHostText) return false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(host[i]);
    // The byte is compared as unsigned so that values from 0x80 up pass; as negative chars they
    // would all fall under the test for control characters.
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

bool SetBlocking(SOCKET socket, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

}  // namespace

DomainResolver::DomainResolver(RedirectForm form, Lookup lookup)
    : form_(form), lookup_(lookup ? lookup : &LookUpIPv4) {}

DomainResolver::~DomainResolver() {
  CloseSocket();
}

bool DomainResolver::InitSocket() {
  // Closing first keeps a repeated call from leaking the earlier handle; the closing pause is paid
  // only when a socket was open.
  CloseSocket();
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) return false;
  const DWORD timeout = kReceiveTimeoutMs;
  // Without the time-out a silent peer could hold recv for ever. If it cannot be set the socket is
  // dropped, so HasSocket() turns false and Resolve refuses to run.
  if (setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof timeout) != 0) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    return false;
  }
  return true;
}

bool DomainResolver::Resolve(const char* host, char* out, size_t outSize) {
  if (!HasSocket() || !out || outSize == 0 || !IsRequestableHost(host)) return false;
  // The socket check above comes first, so even a dotted address needs InitSocket. The socket is
  // not used here and stays open.
  if (IsDottedIPv4(host)) return CopyBounded(host, std::strlen(host), out, outSize);

  char address[INET_ADDRSTRLEN] = {};
  if (!lookup_(host, address, sizeof address)) return false;
  if (!CopyBounded(address, std::strlen(address), out, outSize)) return false;

  if (!ConnectPort80(address)) {
    CloseSocket();
    return false;
  }
  if (!SendRequest(host)) {
    CloseSocket();
    return false;
  }
  // ParseRedirectHost writes out only when it accepts a host, so a false result leaves the
  // looked-up address in place.
  const bool redirected = ReceiveRedirect(out, outSize);
  CloseSocket();
  return redirected;
}

void DomainResolver::CloseSocket() {
  // Returning before the pause makes a second close free, such as the destructor's after a
  // finished Resolve.
  if (socket_ == INVALID_SOCKET) return;
  shutdown(socket_, SD_BOTH);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
  Sleep(kClosePauseMs);
}

bool DomainResolver::ConnectPort80(const char* address) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(kRedirectPort);
  if (inet_pton(AF_INET, address, &peer.sin_addr) != 1) return false;
  // Non-blocking mode makes connect return at once with WSAEWOULDBLOCK, so that select can bound
  // the wait; a blocking connect would last as long as the system allows.
  if (!SetBlocking(socket_, false)) return false;

  bool connected = connect(socket_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
  if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket_, &writable);
    FD_SET(socket_, &failed);
    // Splits milliseconds into whole seconds and microseconds: 2000 gives 2 and 0, 2500 would give
    // 2 and 500000.
    timeval wait{kConnectWaitMs / 1000, (kConnectWaitMs % 1000) * 1000};
    // Winsock reports a refused connect in the exception set, so watching it ends the wait early.
    // Only a writable socket whose SO_ERROR is 0 counts as connected.
    if (select(0, nullptr, &writable, &failed, &wait) > 0 && FD_ISSET(socket_, &writable)) {
      int error = 0;
      int length = sizeof error;
      connected = getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                             &length) == 0 &&
                  error == 0;
    }
  }
  // Blocking mode is restored first, so it happens after a failed connect too. The receive
  // time-out works only on a blocking socket.
  return SetBlocking(socket_, true) && connected;
}

bool DomainResolver::SendRequest(const char* host) {
  // The first pass only measures. The second needs one more byte for its terminator, which is cut
  // off again so that it is not sent.
  const int needed = std::snprintf(nullptr, 0, kRequestFormat, host);
  if (needed <= 0) return false;
  std::string request(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(&request[0], request.size(), kRequestFormat, host);
  request.resize(static_cast<size_t>(needed));
  return send(socket_, request.data(), needed, 0) == needed;
}

bool DomainResolver::ReceiveRedirect(char* out, size_t outSize) {
  char reply[kReplyBufferSize] = {};
  size_t received = 0;
  // Every round parses all the text gathered so far, so a "Location:" line split between two reads
  // is found once its line end arrives. A closed peer or a time-out does not end the loop; the
  // remaining rounds still run.
  for (int round = 0; round < kReceiveRounds; ++round) {
    Sleep(kRoundPauseMs);
    // One byte stays reserved for the terminator: after 1023 bytes room is 0 and recv is skipped,
    // since a zero-length read would tell nothing.
    const size_t room = sizeof reply - 1 - received;
    if (room > 0) {
      const int count = recv(socket_, reply + received, static_cast<int>(room), 0);
      if (count > 0) {
        received += static_cast<size_t>(count);
        reply[received] = '\0';
      }
    }
    if (ParseRedirectHost(reply, form_, out, outSize)) return true;
  }
  return false;
}

}  // namespace wvnet
