/*
 * Broadcasts search probes and hands the parsed answers to a callback from a listener thread. Send
 * opens a socket for each probe and either starts the listener with it or, if one is running,
 * parks it in pendingSocket_. The listener asks NextListenSocket before each read, which adopts a
 * parked socket or ends the run when the window is over. mutex_ guards the state both threads use
 * and is released before the callback runs. SendNetworkSettings works on a socket of its own;
 * outside the L build it needs an earlier Send to have fixed the destination.
 */
#include "HttpCameraSearch.h"

#include <cstring>

#include "SearchDestination.h"
#include "SeriesTraits.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace bseries {
namespace {

constexpr DWORD kPollMs = 50;
constexpr DWORD kListenerEndWaitMs = 2000;
constexpr size_t kSettingsAnswerBytes = 328;
// The result code fills the last four bytes of the shortest accepted answer: 324 + 4 = 328.
constexpr size_t kSettingsResultAt = 324;
constexpr uint32_t kSettingsApplied = 0x8000;
constexpr uint32_t kSettingsRefused = 0x8001;
constexpr uint32_t kSettingsFailed = 0x8002;

// Waits up to milliseconds for a datagram on the socket: its length, or 0 when none came.
int ReceiveWithin(SOCKET s, uint8_t* buffer, size_t capacity, DWORD milliseconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  // select takes seconds and microseconds apart: 1500 ms becomes 1 s and 500000 microseconds.
  timeval wait = {static_cast<long>(milliseconds / 1000), static_cast<long>((milliseconds % 1000) * 1000)};
  if (select(0, &readable, nullptr, nullptr, &wait) != 1) return 0;
  const int received = recvfrom(s, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0, nullptr, nullptr);
  return received > 0 ? received : 0;
}

SOCKET MakeBroadcastSocket() {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return s;
  BOOL on = TRUE;
  // Without this option Winsock refuses to send to a broadcast address.
  if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

bool SendAll(SOCKET s, const uint8_t* data, size_t length, const sockaddr_in& to) {
  const int sent = sendto(s, reinterpret_cast<const char*>(data), static_cast<int>(length), 0,
                          reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return sent == static_cast<int>(length);
}

}  // namespace

CHttpCameraSearch::CHttpCameraSearch(DWORD listenWindowMs)
    : windowMs_(listenWindowMs), probe_(BuildSearchProbe()) {}

CHttpCameraSearch::~CHttpCameraSearch() {
  HANDLE listener;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // The listener reads this flag between polls and then closes its own socket. The wait below is
    // outside the lock because the listener needs mutex_ to get that far.
    stopping_ = true;
    listener = listener_;
  }
  if (listener && WaitForSingleObject(listener, kListenerEndWaitMs) != WAIT_OBJECT_0) return;  // still inside a callback
  if (listener) CloseHandle(listener);
  if (listenSocket_ != INVALID_SOCKET) closesocket(listenSocket_);
  if (pendingSocket_ != INVALID_SOCKET) closesocket(pendingSocket_);
}

void CHttpCameraSearch::SetReceiver(SearchResultCallback callback, void* receiver) {
  std::lock_guard<std::mutex> hold(mutex_);
  callback_ = callback;
  receiver_ = receiver;
}

void CHttpCameraSearch::ForgetReceiver(void* receiver) {
  std::lock_guard<std::mutex> hold(mutex_);
  // A receiver set in the meantime by someone else stays in place.
  if (receiver_ != receiver) return;
  callback_ = nullptr;
  receiver_ = nullptr;
}

bool CHttpCameraSearch::Listening() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return listening_;
}

// The lock is held for the whole call, so the listener cannot decide to end between the new
// deadline and the check of listening_.
int CHttpCameraSearch::Send(int mode) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!callback_ || stopping_) return 0;
  sockaddr_in destination;
  if (!ResolveSearchDestination(&destination, kSearchPort)) return 0;
  destination_ = destination;
  destinationSet_ = true;
  if (mode == 0) probe_ = BuildSearchProbe();

  SOCKET s = MakeBroadcastSocket();
  if (s == INVALID_SOCKET) return 0;
  if (!SendAll(s, probe_.data(), probe_.size(), destination_)) {
    closesocket(s);
    return 0;
  }
  deadline_ = GetTickCount64() + windowMs_;
  if (listening_) {
    // A parked socket the listener has not adopted yet is known only here, so it is closed before
    // the newer one takes its place.
    if (pendingSocket_ != INVALID_SOCKET) closesocket(pendingSocket_);
    pendingSocket_ = s;
    return 1;
  }
  // The previous listener has left its loop and touches nothing more; it only has to return.
  if (listener_) {
    // Waiting with mutex_ held cannot block the old thread: it cleared listening_ in its last
    // locked section and takes the lock no more.
    if (WaitForSingleObject(listener_, kListenerEndWaitMs) != WAIT_OBJECT_0)
      wvthread::ReportLateThread("B-series search listener", kListenerEndWaitMs);
    CloseHandle(listener_);
    listener_ = nullptr;
  }
  listenSocket_ = s;
  listening_ = true;
  // The new thread first stops at mutex_ in NextListenSocket, so it sees the socket, deadline and
  // handle only once they are all set.
  listener_ = wvthread::StartThread("B-series search listener", ListenerMain, this);
  if (!listener_) {
    // Undone so that the next Send tries a new thread instead of parking a socket nobody would
    // adopt.
    listening_ = false;
    closesocket(listenSocket_);
    listenSocket_ = INVALID_SOCKET;
    return 0;
  }
  return 1;
}

int CHttpCameraSearch::SendNetworkSettings(const uint8_t* packet, size_t length) {
  sockaddr_in destination;
  if constexpr (kLSeries) {
    if (!ResolveSearchDestination(&destination, kSearchPort)) return 0;
  } else {
    // Held only for the copy, so sending does not block Send or the listener.
    std::lock_guard<std::mutex> hold(mutex_);
    if (!destinationSet_) return 0;
    destination = destination_;
  }
  SOCKET s = MakeBroadcastSocket();
  if (s == INVALID_SOCKET) return 0;
  int result = SendAll(s, packet, length, destination) ? 1 : 0;
  if (kLSeries && result == 1) result = AwaitSettingsAnswer(s);
  closesocket(s);
  return result;
}

// Every answer of the window is looked at: one that is too short, or carries another result,
// is not the camera's verdict on this packet.
int CHttpCameraSearch::AwaitSettingsAnswer(SOCKET s) {
  uint8_t answer[kSearchReceiveBytes];
  const ULONGLONG deadline = GetTickCount64() + windowMs_;
  // The wait shrinks to the time left on each round, so unrelated datagrams cannot stretch the
  // window.
  for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
    const int received = ReceiveWithin(s, answer, sizeof answer, static_cast<DWORD>(deadline - now));
    if (received < static_cast<int>(kSettingsAnswerBytes)) continue;
    // Lowest byte first: 00 80 00 00 reads as 0x8000.
    const uint32_t code = answer[kSettingsResultAt] | (answer[kSettingsResultAt + 1] << 8) |
                          (answer[kSettingsResultAt + 2] << 16) | (static_cast<uint32_t>(answer[kSettingsResultAt + 3]) << 24);
    if (code == kSettingsApplied) return 1;
    if (code == kSettingsRefused) return -1;
    if (code == kSettingsFailed) return -2;
  }
  return 0;
}

DWORD WINAPI CHttpCameraSearch::ListenerMain(void* self) {
  static_cast<CHttpCameraSearch*>(self)->Listen();
  return 0;
}

SOCKET CHttpCameraSearch::NextListenSocket() {
  std::lock_guard<std::mutex> hold(mutex_);
  // Adoption comes before the deadline check because Send moved the deadline together with the
  // parked socket. The old socket is closed here, on the thread that reads it, and never during a
  // select.
  if (pendingSocket_ != INVALID_SOCKET) {
    closesocket(listenSocket_);
    listenSocket_ = pendingSocket_;
    pendingSocket_ = INVALID_SOCKET;
  }
  if (!stopping_ && GetTickCount64() < deadline_) return listenSocket_;
  closesocket(listenSocket_);
  listenSocket_ = INVALID_SOCKET;
  // Cleared in the same locked section that decides to end, so a later Send knows it must start a
  // new listener.
  listening_ = false;
  return INVALID_SOCKET;
}

void CHttpCameraSearch::Listen() {
  uint8_t datagram[kSearchReceiveBytes];
  char previousAddress[sizeof SearchReply::address] = "";
  for (SOCKET s = NextListenSocket(); s != INVALID_SOCKET; s = NextListenSocket()) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait = {0, static_cast<long>(kPollMs * 1000)};
    // The short poll bounds how long a parked socket or a stop request goes unnoticed while no
    // answers come.
    if (select(0, &readable, nullptr, nullptr, &wait) != 1) continue;
    const int received = recvfrom(s, reinterpret_cast<char*>(datagram), sizeof datagram, 0, nullptr, nullptr);
    if (received <= 0) continue;
    SearchReply reply;
    if (!ParseSearchReply(datagram, static_cast<size_t>(received), &reply)) continue;
    if (kSearchSkipsRepeatedAddress) {
      // Only neighbouring repeats are dropped: answers from A, A, B, A are delivered as A, B, A.
      // The memory lasts for one listener run.
      if (std::strcmp(reply.address, previousAddress) == 0) continue;
      std::memcpy(previousAddress, reply.address, sizeof previousAddress);
    }
    Deliver(reply);
  }
}

void CHttpCameraSearch::Deliver(const SearchReply& reply) {
  SearchResultCallback callback;
  void* receiver;
  {
    // The pair is copied under the lock and called without it, so a callback may itself call Send
    // or SetReceiver without deadlock.
    std::lock_guard<std::mutex> hold(mutex_);
    callback = callback_;
    receiver = receiver_;
  }
  if (!callback) return;
  try {
    callback(reply, receiver);
  } catch (...) {
    // A receiver that throws gets nothing more until it is set again.
    std::lock_guard<std::mutex> hold(mutex_);
    // If another callback was set during the call, it is kept.
    if (callback_ == callback) callback_ = nullptr;
  }
}

}  // namespace bseries
