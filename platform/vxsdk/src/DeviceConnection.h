#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "VxDeviceWire.h"

namespace vxsdk {

// Where a login goes and as whom. The password stays in memory for reconnections and is wiped
// when the login ends.
struct DeviceTarget {
  std::string address;
  unsigned short port = 0;
  std::string user;
  std::string password;
  ~DeviceTarget();
};

// One logged-in connection to a device.
class DeviceConnection {
 public:
  struct Message {
    vxwire::MessageHeader header;
    std::string payload;
  };

  // Connects, says hello and logs in, each step within timeoutMs; stops early when cancel is set.
  // Null on failure, with *status: VX_ERR_NOT_CONNECTED (unreachable, silent or broken) or the
  // device's refusal.
  static std::unique_ptr<DeviceConnection> Open(const DeviceTarget& target, unsigned timeoutMs,
                                                const std::atomic<bool>* cancel, int* status);
  ~DeviceConnection();
  DeviceConnection(const DeviceConnection&) = delete;
  DeviceConnection& operator=(const DeviceConnection&) = delete;

  // Sends one whole message (several threads may send). False once the connection failed.
  bool Send(const std::string& message);
  // Waits up to waitMs for bytes and takes the next whole message. 1 a message; 0 none yet;
  // -1 the connection ended or the stream is broken.
  int Receive(DWORD waitMs, Message* message);
  // Wakes a reader and fails every later call.
  void Shutdown();
  const std::string& Model() const { return model_; }

 private:
  explicit DeviceConnection(SOCKET socket) : socket_(socket) {}
  // Waits for the reply to the request with this sequence, skipping pushes.
  bool AwaitReply(uint32_t sequence, unsigned timeoutMs, const std::atomic<bool>* cancel, Message* reply);

  SOCKET socket_;
  std::mutex sendMutex_;
  std::string buffer_;
  std::string model_;
  std::atomic<bool> failed_{false};
};

}  // namespace vxsdk
