#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinsockSession.h"

namespace fakes {

// A camera's side of the LAN search: a UDP socket that answers each "MO_I" probe with the
// answers it was given, sent back to the probe's sender, and keeps every datagram it received
// (probes and network-settings packets alike). Cameras of another series set their own rule.
class SearchResponder {
 public:
  // What a received datagram is answered with, given the answers the responder holds.
  using AnswerRule = std::function<std::vector<std::vector<uint8_t>>(
      const std::vector<uint8_t>& datagram, const std::vector<std::vector<uint8_t>>& answers)>;

  struct Datagram {
    std::vector<uint8_t> bytes;
    sockaddr_in from;
  };

  // bindAddress "127.0.0.1" with port 0 picks a free port; "0.0.0.0" and 10000 take broadcasts.
  SearchResponder(const char* bindAddress, unsigned short port);
  ~SearchResponder();
  SearchResponder(const SearchResponder&) = delete;
  SearchResponder& operator=(const SearchResponder&) = delete;

  bool Ok() const { return socket_ != INVALID_SOCKET; }
  // Joins a multicast group on the interface with that address (a responder bound to 0.0.0.0).
  bool JoinGroup(const char* group, const char* interfaceAddress);
  unsigned short Port() const { return port_; }
  // "127.0.0.1:<port>", the search-destination seam's form.
  std::string Destination() const;

  void AddAnswer(std::vector<uint8_t> datagram);
  void SetAnswerRule(AnswerRule rule);
  std::vector<Datagram> Received() const;
  // Sends one datagram from the responder's socket.
  void SendTo(const std::vector<uint8_t>& datagram, const sockaddr_in& to);

  // An 88-byte answer as a camera sends it.
  static std::vector<uint8_t> MakeAnswer(const std::string& deviceId, const std::string& name,
                                         const uint8_t address[4], uint16_t port, uint8_t flag);

 private:
  wv::WinsockSession winsock_;
  void Run();

  SOCKET socket_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::vector<uint8_t>> answers_;
  AnswerRule rule_;
  std::vector<Datagram> received_;
  std::thread thread_;
};

}  // namespace fakes
