/*
 * Sends searches and network settings as single UDP datagrams and hands the answers to a callback.
 * Open checks the arguments, picks the destination and binds the socket; Start, which must follow
 * it, creates the events and the receive thread. Sends run on the caller's thread, while answers
 * are read, checked and delivered on the receive thread. The two sides share the socket, the stop
 * flag and the callback pair, the last under a mutex. The thread holds a reference to its context,
 * so the context outlives the loop.
 */
#include "SearchContext.h"

#include <ws2tcpip.h>

#include <cstring>

#include "ScoutWire.h"
#include "crypto/HmacSha256.h"
#include "net/HostText.h"
#include "seams/Seams.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace scoutkit {

namespace {

constexpr int kLargestTtl = 32;

// Guards g_firstLocal, which one thread may set while another sends. It is read at each send, so a
// new address also applies to contexts that are already open.
std::mutex g_localMutex;
std::string g_firstLocal;

template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  // The whole field is cleared first, so no stale bytes follow the text; a null text leaves it all
  // zero. A text of 20 characters in a 16-byte field keeps its first 15 and a zero byte.
  std::memset(field, 0, N);
  if (text) std::memcpy(field, text, strnlen(text, N - 1));
}

template <size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

std::string Message(scoutwire::Kind kind, uint32_t sequence, const void* payload, size_t length) {
  scoutwire::Header header{};
  std::memcpy(header.magic, scoutwire::kMagic, sizeof header.magic);
  header.kind = kind;
  // The length field has 16 bits; the largest payload built here is a NetworkRequest of 272 bytes.
  header.length = static_cast<uint16_t>(length);
  header.sequence = sequence;
  std::string datagram(reinterpret_cast<const char*>(&header), sizeof header);
  if (length) datagram.append(static_cast<const char*>(payload), length);
  return datagram;
}

}  // namespace

void SetLocalAddresses(const char (*addresses)[16], int count) {
  std::lock_guard<std::mutex> hold(g_localMutex);
  g_firstLocal.clear();
  if (addresses && count > 0) g_firstLocal.assign(addresses[0], strnlen(addresses[0], 16));
}

std::string FirstLocalAddress() {
  std::lock_guard<std::mutex> hold(g_localMutex);
  return g_firstLocal;
}

// The caller must offer a full 272 bytes. Text that fills its field loses its last character to
// the zero byte: 64 characters of deviceId become 63.
ScoutDeviceRecord TerminatedRecord(const void* bytes) {
  ScoutDeviceRecord record;
  std::memcpy(&record, bytes, sizeof record);
  Terminate(record.deviceId);
  Terminate(record.name);
  Terminate(record.port);
  Terminate(record.net.address);
  Terminate(record.net.mask);
  Terminate(record.net.gateway);
  Terminate(record.net.dns);
  Terminate(record.net.dns2);
  return record;
}

std::shared_ptr<SearchContext> SearchContext::Open(const char* group, unsigned port, int ttl) {
  if (!group || !wvnet::IsDottedIPv4(group) || port == 0 || port > 65535) return nullptr;
  std::shared_ptr<SearchContext> context(new SearchContext);
  // Held between 1 and 32: 0 becomes 1, 3 stays 3 and 100 becomes 32.
  context->ttl_ = ttl < 1 ? 1 : ttl > kLargestTtl ? kLargestTtl : ttl;
  uint32_t seamAddress = 0;
  uint16_t seamPort = 0;
  // Any other seam result leaves destinationAllowed_ false: the context still opens, but each send
  // on it fails.
  const seams::SearchSeam seam = seams::SearchDestinationAddress(&seamAddress, &seamPort);
  context->destination_.sin_family = AF_INET;
  if (seam == seams::SearchSeam::kLoopback) {
    context->toSeam_ = true;
    context->destinationAllowed_ = true;
    context->destination_.sin_addr.s_addr = htonl(seamAddress);
    context->destination_.sin_port = htons(seamPort);
  } else if (seam == seams::SearchSeam::kOff) {
    context->destinationAllowed_ = true;
    inet_pton(AF_INET, group, &context->destination_.sin_addr);
    context->destination_.sin_port = htons(static_cast<u_short>(port));
  }
  context->socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (context->socket_ == INVALID_SOCKET) return nullptr;
  // The local port stays 0, so the system picks a free one; devices answer to that port, as it is
  // the sender's.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = context->toSeam_ ? htonl(INADDR_LOOPBACK) : htonl(INADDR_ANY);
  if (bind(context->socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return nullptr;
  return context;
}

SearchContext::~SearchContext() {
  // The thread is stopped before the socket and the events it uses are closed. Each handle is
  // checked because a context that failed in Open or Start has only some of them.
  Close();
  if (receiver_) CloseHandle(receiver_);
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  if (readable_ != WSA_INVALID_EVENT) WSACloseEvent(readable_);
  if (stopped_) CloseHandle(stopped_);
}

bool SearchContext::Start() {
  // The receive thread sleeps until an answer or the close comes: a thread that looked every
  // 100 ms cost an idle client ten wakes a second, each a round of calls to Wine's server.
  readable_ = WSACreateEvent();
  stopped_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // WSAEventSelect also makes the socket non-blocking. ReceiveOne depends on that: with nothing
  // left to read, recvfrom fails at once instead of holding the thread where the stop event cannot
  // wake it.
  if (readable_ == WSA_INVALID_EVENT || !stopped_ || WSAEventSelect(socket_, readable_, FD_READ) != 0) return false;
  // The lambda's copy of this reference is what keeps the context alive for the thread.
  // shared_from_this needs an owner, so Start cannot be called from the constructor.
  std::shared_ptr<SearchContext> self = shared_from_this();
  receiver_ = wvthread::StartThread("search receiver", [self] { self->ReceiveLoop(); }, &receiverId_);
  return receiver_ != nullptr;
}

void SearchContext::Close() {
  // The flag is set before the event: the flag ends a run of reads and holds back further
  // callbacks, and the event wakes a thread that is asleep.
  stop_ = true;
  if (stopped_) SetEvent(stopped_);
  // Closed from the callback, or the context's last reference let go by the thread: the loop
  // ends when the callback returns. A callback held past the bound keeps the context (the
  // thread holds it) and is let go.
  if (!receiver_ || receiverId_ == GetCurrentThreadId()) return;
  if (WaitForSingleObject(receiver_, kCloseWaitMs) != WAIT_OBJECT_0)
    wvthread::ReportLateThread("search receiver", kCloseWaitMs);
  CloseHandle(receiver_);
  receiver_ = nullptr;
}

void SearchContext::SetCallback(ScoutResultCallBack callback, void* user) {
  // Callback and user value change together under the lock, so the receive thread never pairs a
  // new callback with an old user value.
  std::lock_guard<std::mutex> hold(callbackMutex_);
  callback_ = callback;
  user_ = user;
}

bool SearchContext::SendToDestination(const std::string& datagram) {
  if (!destinationAllowed_) return false;
  // The multicast and broadcast options matter only for the real group; a seam destination is a
  // plain loopback address.
  if (!toSeam_) {
    const int ttl = ttl_;
    setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl);
    const std::string local = FirstLocalAddress();
    in_addr interfaceAddress{};
    // If no valid local address was set, the option is left alone and the system chooses the
    // interface.
    if (wvnet::IsDottedIPv4(local.c_str()) && inet_pton(AF_INET, local.c_str(), &interfaceAddress) == 1)
      setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&interfaceAddress),
                 sizeof interfaceAddress);
    BOOL on = TRUE;
    setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  }
  return sendto(socket_, datagram.data(), static_cast<int>(datagram.size()), 0,
                reinterpret_cast<const sockaddr*>(&destination_), sizeof destination_) ==
         static_cast<int>(datagram.size());
}

int SearchContext::Search() {
  // Searches and network settings draw from the same counter, and the first message of a context
  // has number 1.
  return SendToDestination(Message(scoutwire::kSearch, ++sequence_, nullptr, 0)) ? 0 : -1;
}

// Returns 0 once the datagram is sent; whether the device accepted the setting is not reported.
// The request starts zeroed, so the part that belongs to the other mode goes out as zeros.
int SearchContext::SetNetwork(const void* target, int mode, const void* data) {
  if (!target || !data) return -1;
  scoutwire::NetworkRequest request{};
  const char* password = nullptr;
  if (mode == SCOUT_SET_ADDRESS) {
    const auto* who = static_cast<const ScoutNetworkTarget*>(target);
    if (!who->deviceId) return -1;
    CopyText(request.deviceId, who->deviceId);
    CopyText(request.user, who->user);
    password = who->password;
    std::memcpy(&request.config, data, sizeof request.config);
  } else if (mode == SCOUT_SET_PORT) {
    const auto* who = static_cast<const ScoutPortTarget*>(target);
    if (!who->record) return -1;
    // The record comes from the caller, so it is copied and its texts are ended before deviceId is
    // read as a string.
    const ScoutDeviceRecord record = TerminatedRecord(who->record);
    CopyText(request.deviceId, record.deviceId);
    CopyText(request.user, who->user);
    password = who->password;
    CopyText(request.port, static_cast<const char*>(data));
  } else {
    return -1;
  }
  request.mode = static_cast<uint32_t>(mode);
  const std::string key = password ? password : "";
  // The order matters: the digest covers the first 240 bytes of the request, the nonce and mode
  // among them, so every field must be final before it is computed. If either step fails, nothing
  // is sent.
  if (!wvcrypto::RandomBytes(request.nonce, sizeof request.nonce) ||
      !wvcrypto::HmacSha256(key.data(), key.size(), &request, scoutwire::kProofOffset, request.proof))
    return -1;
  return SendToDestination(Message(scoutwire::kNetwork, ++sequence_, &request, sizeof request)) ? 0 : -1;
}

void SearchContext::ReceiveLoop() {
  // The stop event is first because the wait reports the lowest signalled index: when both are
  // set, the result is WAIT_OBJECT_0 and the loop ends.
  const HANDLE waits[2] = {stopped_, readable_};
  while (!stop_ && WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    // Reset before reading, not after: a datagram that arrives during the reads sets the event
    // again, and a later reset would wipe out that signal.
    WSAResetEvent(readable_);
    // Every datagram that waits is read: the event is set again only for data that comes later.
    while (!stop_ && ReceiveOne()) {
    }
  }
}

bool SearchContext::ReceiveOne() {
  char buffer[2048];
  const int count = recvfrom(socket_, buffer, static_cast<int>(sizeof buffer), 0, nullptr, nullptr);
  if (count == SOCKET_ERROR) {
    // A datagram too long for the buffer, or a port-unreachable report of an earlier send, was
    // taken off the queue; anything else (nothing left) ends this round of reading.
    const int error = WSAGetLastError();
    return error == WSAEMSGSIZE || error == WSAECONNRESET;
  }
  // An answer is exactly 12 + 272 = 284 bytes. Anything else is dropped, but true is returned so
  // that the datagrams queued behind it are still read.
  if (count != static_cast<int>(sizeof(scoutwire::Header) + sizeof(ScoutDeviceRecord))) return true;
  scoutwire::Header header;
  std::memcpy(&header, buffer, sizeof header);
  if (std::memcmp(header.magic, scoutwire::kMagic, sizeof header.magic) != 0 || header.kind != scoutwire::kAnswer ||
      header.length != sizeof(ScoutDeviceRecord))
    return true;
  ScoutDeviceRecord record = TerminatedRecord(buffer + sizeof header);
  // The pair is copied under the lock and called outside it, so a callback may itself call
  // SetCallback without a deadlock. A call already past this point still uses the old pair.
  ScoutResultCallBack callback;
  void* user;
  {
    std::lock_guard<std::mutex> hold(callbackMutex_);
    callback = callback_;
    user = user_;
  }
  if (callback && !stop_) callback(SCOUT_ANSWER_SEARCH, sizeof record, &record, user);
  return true;
}

}  // namespace scoutkit
