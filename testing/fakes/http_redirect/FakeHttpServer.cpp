/*
 * Runs one background thread that serves clients one after another, each with the same canned
 * reply. The constructor binds and listens before it starts the thread, so the port takes
 * connections as soon as the object exists. Serve polls the listener in short waits to notice
 * stop_, and hands each client to Answer, which reads the request, stores it under mutex_ and
 * sends the reply.
 */
#include "http_redirect/FakeHttpServer.h"

#include <ws2tcpip.h>

#include <chrono>

namespace fakes {

namespace {

bool WaitReadable(SOCKET socket, long milliseconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  // Splits the wait into seconds and microseconds: 50 ms becomes 0 s and 50000 us. A timeout and a
  // failed select both give false.
  timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

}  // namespace

FakeHttpServer::FakeHttpServer(unsigned short port, std::string reply) : reply_(std::move(reply)) {
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The fixed port may still be held by the closed connections of the previous test.
  BOOL reuse = TRUE;
  if (listener_ != INVALID_SOCKET)
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
  // If any step fails, listener_ ends as INVALID_SOCKET and no thread starts, so Listening() is
  // false and the destructor has nothing to do.
  if (listener_ == INVALID_SOCKET ||
      bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      listen(listener_, 8) != 0) {
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    listener_ = INVALID_SOCKET;
    return;
  }
  thread_ = std::thread(&FakeHttpServer::Serve, this);
}

FakeHttpServer::~FakeHttpServer() {
  stop_ = true;
  // The thread still uses listener_, so it must end before the socket is closed.
  if (thread_.joinable()) thread_.join();
  if (listener_ != INVALID_SOCKET) closesocket(listener_);
}

std::string FakeHttpServer::LastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastRequest_;
}

void FakeHttpServer::Serve() {
  while (!stop_) {
    if (!WaitReadable(listener_, 50)) continue;
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    ++connections_;
    Answer(client);
    shutdown(client, SD_BOTH);
    closesocket(client);
  }
}

void FakeHttpServer::Answer(SOCKET client) {
  std::string request;
  // Generous: the loop ends as soon as the request is whole, and a busy client can be slow.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 &&
         std::chrono::steady_clock::now() < deadline) {
    if (!WaitReadable(client, 50)) continue;
    char buffer[1024];
    const int count = recv(client, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    request.append(buffer, static_cast<size_t>(count));
  }
  {
    // Stored before the reply goes out, so a client that has its reply finds its request in
    // LastRequest(). A request cut short is stored and answered as well.
    std::lock_guard<std::mutex> lock(mutex_);
    lastRequest_ = request;
  }
  send(client, reply_.data(), static_cast<int>(reply_.size()), 0);
}

std::string RedirectReply(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nLocation: " + location +
         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace fakes
