#pragma once
#include <winsock2.h>

#include <cstdint>
#include <mutex>

#include "DeviceCallbackBlocks.h"
#include "DeviceConfig.h"
#include "WinsockSession.h"
#include "thread/BoundedThread.h"

namespace cseries {

// The process's LAN search: a broadcast probe from UDP port 9003 to port 9002, whose replies a
// receive thread collects for a fixed window and hands to the registered module one by one;
// and the network-setting request to the address of the last search.
class CRtspLanSearch {
 public:
  using ResultTrampoline = void(__stdcall*)(void* module, DeviceSearchBlock& block);

  static constexpr unsigned short kCameraPort = 9002;
  static constexpr unsigned short kLocalPort = 9003;
  static constexpr DWORD kCollectMs = 2000;
  static constexpr DWORD kReplyWaitMs = 2000;
  // A replaced search's reader notices within one receive slice.
  static constexpr DWORD kReaderStopMs = 2000;

  CRtspLanSearch() = default;
  CRtspLanSearch(const CRtspLanSearch&) = delete;
  CRtspLanSearch& operator=(const CRtspLanSearch&) = delete;

  // 1 stored, 0 for a null trampoline.
  int Register(ResultTrampoline trampoline, void* module);
  // 1 the probe went out; 0 no module registered, no socket or the send failed.
  int StartSearch();
  // 1 sent (and not refused); 0 before any search, for a record that cannot be sent, when the
  // send failed or the camera answered "errcode:1" (shown in a box without the password).
  int SendNetworkSet(const NetworkConfig& record, size_t recordSize);

 private:
  struct ReceiveJob {
    CRtspLanSearch* search;
    SOCKET socket;
    uint64_t generation;
  };
  static DWORD WINAPI ReceiveMain(void* job);
  void Receive(SOCKET socket, uint64_t generation);
  void Deliver(const char* datagram, int length);
  // Forgets the registration when it is still this one.
  void Unregister(ResultTrampoline trampoline, void* module);
  // A UDP socket with broadcasting on, bound to the local search port; INVALID_SOCKET on failure.
  static SOCKET OpenSocket();
  // Closes the socket of the current generation (the caller holds mutex_).
  void CloseCurrent();

  wv::WinsockSession winsock_;
  std::mutex startMutex_;  // one StartSearch at a time; never taken by the reader
  std::mutex mutex_;       // the state below; never held across a wait or a message box
  ResultTrampoline trampoline_ = nullptr;
  void* module_ = nullptr;
  SOCKET socket_ = INVALID_SOCKET;
  uint64_t generation_ = 0;
  bool haveDestination_ = false;
  sockaddr_in destination_{};
  wvthread::BoundedThread reader_{"C-series search receiver"};
};

// The one search object of the process.
CRtspLanSearch& LanSearch();

}  // namespace cseries
