#pragma once
#include <winsock2.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "SearchPackets.h"

namespace bseries {

// Receives each camera's answer, on the listener thread; the reply lives only for the call.
using SearchResultCallback = void (*)(const SearchReply& reply, void* receiver);

// The library's one LAN search: broadcasts the series' probe and passes every answer that
// arrives within the listening window to the receiver (the L build skips an answer from the
// address of the one before it). Each probe has a socket of its own and closes the previous
// probe's; a probe sent while the listener runs restarts its window on the new socket. Also sends
// the network-settings packet that changes a found camera's address.
class CHttpCameraSearch {
 public:
  static constexpr DWORD kListenWindowMs = 2000;

  explicit CHttpCameraSearch(DWORD listenWindowMs = kListenWindowMs);
  ~CHttpCameraSearch();
  CHttpCameraSearch(const CHttpCameraSearch&) = delete;
  CHttpCameraSearch& operator=(const CHttpCameraSearch&) = delete;

  void SetReceiver(SearchResultCallback callback, void* receiver);
  // The receiver goes away: no answer reaches it afterwards.
  void ForgetReceiver(void* receiver);

  // 1 probe sent; 0 when no receiver is set, no socket could be made or the send failed.
  // Mode 0 builds the probe afresh; another mode sends it as it stands.
  int Send(int mode);

  // B build: 1 when the whole packet was sent to the last probe's destination; 0 otherwise
  // (also before any probe). L build: the packet goes to the search destination, and the
  // camera's answer within the listening window decides: 1 applied (0x8000), -1 (0x8001) and
  // -2 (0x8002) not applied; 0 when it could not be sent or no answer came.
  int SendNetworkSettings(const uint8_t* packet, size_t length);

  bool Listening() const;

 private:
  static DWORD WINAPI ListenerMain(void* self);
  void Listen();
  // The socket to read next, or INVALID_SOCKET when the window is over (the listener then ends).
  SOCKET NextListenSocket();
  void Deliver(const SearchReply& reply);
  // The L cameras' answer to a network-settings packet, read on the socket that sent it.
  int AwaitSettingsAnswer(SOCKET socket);

  const DWORD windowMs_;
  mutable std::mutex mutex_;
  SearchResultCallback callback_ = nullptr;
  void* receiver_ = nullptr;
  std::vector<uint8_t> probe_;
  sockaddr_in destination_{};
  bool destinationSet_ = false;

  HANDLE listener_ = nullptr;
  bool listening_ = false;
  bool stopping_ = false;
  SOCKET listenSocket_ = INVALID_SOCKET;   // read by the listener alone
  SOCKET pendingSocket_ = INVALID_SOCKET;  // the newest probe's, adopted by the listener
  ULONGLONG deadline_ = 0;
};

}  // namespace bseries
