#pragma once
#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "WinsockSession.h"

namespace fakes {

// A web server on 127.0.0.1 that answers every connection with one fixed reply and closes it,
// as a dynamic-DNS forwarder does. It keeps the last request it read.
class FakeHttpServer {
 public:
  FakeHttpServer(unsigned short port, std::string reply);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  bool Listening() const { return listener_ != INVALID_SOCKET; }
  int Connections() const { return connections_; }
  std::string LastRequest() const;

 private:
  wv::WinsockSession winsock_;
  void Serve();
  void Answer(SOCKET client);

  std::string reply_;
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::string lastRequest_;
  std::thread thread_;
};

// A reply that redirects to location.
std::string RedirectReply(const std::string& location);

}  // namespace fakes
