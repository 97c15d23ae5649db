#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace bseries {

// One of a link's connections, used by its reader thread, by senders and by whoever closes it.
// Users hold the socket while they read or send: a close from another thread shuts it down at
// once (waking them with an error) but frees the handle only when the last holder lets go, so a
// late read or send never lands on another connection that was given the same handle value.
class LinkSocket {
 public:
  class Handle {
   public:
    explicit Handle(SOCKET socket) : socket_(socket) {}
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SOCKET Get() const { return socket_; }

   private:
    SOCKET socket_;
  };
  using Held = std::shared_ptr<const Handle>;

  LinkSocket() = default;
  ~LinkSocket() { Close(); }
  LinkSocket(const LinkSocket&) = delete;
  LinkSocket& operator=(const LinkSocket&) = delete;

  // Closes the connection held so far and makes socket the current one; returns it held.
  Held Replace(SOCKET socket);
  void Close();
  // The current connection, or null.
  Held Take() const;
  bool IsOpen() const;
  // Changes with every close or replace: a reader that saw another value reads a gone socket.
  uint32_t Generation() const { return generation_; }

 private:
  void Swap(Held next);

  mutable std::mutex mutex_;
  Held current_;
  std::atomic<uint32_t> generation_{0};
};

}  // namespace bseries
