#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Scoutkit.h"

namespace scoutkit {

// One search context: a UDP socket that sends searches and network settings to the group (or to
// the search-destination seam's loopback address) and a receive thread that hands every answer
// to the registered callback.
class SearchContext : public std::enable_shared_from_this<SearchContext> {
 public:
  // Null when the group is no dotted IPv4 address, the port is 0 or no socket can be had.
  static std::shared_ptr<SearchContext> Open(const char* group, unsigned port, int ttl);
  ~SearchContext();

  static constexpr DWORD kCloseWaitMs = 5000;

  // False when the receive thread could not start.
  bool Start();
  // After it returns the callback is not called again (unless Close runs on the receive thread
  // itself, from the callback; then that call is the last).
  void Close();

  void SetCallback(ScoutResultCallBack callback, void* user);
  int Search();
  int SetNetwork(const void* target, int mode, const void* data);

 private:
  SearchContext() = default;
  void ReceiveLoop();
  // Reads one waiting datagram and hands an answer to the callback; false when none waited.
  bool ReceiveOne();
  // Sends a datagram to the destination; false when it did not go out (or the seam forbids it).
  bool SendToDestination(const std::string& datagram);

  SOCKET socket_ = INVALID_SOCKET;
  sockaddr_in destination_{};
  bool destinationAllowed_ = false;
  bool toSeam_ = false;
  int ttl_ = 1;
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> sequence_{0};
  WSAEVENT readable_ = WSA_INVALID_EVENT;  // set by the socket when a datagram waits
  HANDLE stopped_ = nullptr;              // set by Close
  // The receive thread holds the context while it runs; Close waits for it within a bound.
  HANDLE receiver_ = nullptr;
  DWORD receiverId_ = 0;
  std::mutex callbackMutex_;
  ScoutResultCallBack callback_ = nullptr;
  void* user_ = nullptr;
};

// Ordinal 4's process-wide list: the first address multicast leaves by (empty: the system's
// choice).
void SetLocalAddresses(const char (*addresses)[16], int count);
std::string FirstLocalAddress();

// Copies a record from a datagram and ends every text of it with a zero byte.
ScoutDeviceRecord TerminatedRecord(const void* bytes);

}  // namespace scoutkit
