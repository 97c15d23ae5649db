/*
 * Makes the TCP connection, carries out the hello and login exchange, and then moves whole
 * messages in both directions. Open runs the exchange on the calling thread through AwaitReply,
 * which polls Receive, so a connection is handed out only after the device accepted the login. Any
 * send, receive or framing error sets failed_, which is not cleared again: recovery means opening
 * a new connection. Sends share a mutex, but the receive buffer has none, so only one thread at a
 * time may receive.
 */
#include "DeviceConnection.h"

#include <windows.h>

#include "VxSdk.h"
#include "crypto/HmacSha256.h"
#include "net/SocketSteps.h"

namespace vxsdk {

namespace {
constexpr DWORD kSliceMs = 100;

void Wipe(std::string& text) {
  if (!text.empty()) SecureZeroMemory(&text[0], text.size());
}
}  // namespace

DeviceTarget::~DeviceTarget() { Wipe(password); }

std::unique_ptr<DeviceConnection> DeviceConnection::Open(const DeviceTarget& target, unsigned timeoutMs,
                                                         const std::atomic<bool>* cancel, int* status) {
  *status = VX_ERR_NOT_CONNECTED;
  sockaddr_in peer;
  if (!wvnet::ToSocketAddress(target.address.c_str(), target.port, &peer)) return nullptr;
  SOCKET made = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (made == INVALID_SOCKET) return nullptr;
  if (!wvnet::ConnectWithin(made, peer, static_cast<long>(timeoutMs))) {
    wvnet::CloseAbortive(made);
    return nullptr;
  }
  BOOL on = TRUE;
  setsockopt(made, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  std::unique_ptr<DeviceConnection> connection(new DeviceConnection(made));

  Message reply;
  if (!connection->Send(vxwire::MakeMessage(vxwire::kHello, 1)) ||
      !connection->AwaitReply(1, timeoutMs, cancel, &reply) || reply.payload.size() < sizeof(vxwire::HelloReply))
    return nullptr;
  vxwire::HelloReply hello;
  std::memcpy(&hello, reply.payload.data(), sizeof hello);
  if (hello.status != 0) return nullptr;
  // strnlen, because a name that fills all 32 bytes has no terminator.
  connection->model_.assign(hello.model, strnlen(hello.model, sizeof hello.model));

  vxwire::LoginRequest login{};
  // At most 31 bytes are copied, so the last byte stays zero: a 40-byte user name is cut to 31.
  std::memcpy(login.user, target.user.data(), target.user.size() < sizeof login.user ? target.user.size() : sizeof login.user - 1);
  // 16 challenge bytes and 32 user bytes, 48 in all; the zero padding is part of what is signed.
  uint8_t signed_[sizeof hello.challenge + sizeof login.user];
  std::memcpy(signed_, hello.challenge, sizeof hello.challenge);
  std::memcpy(signed_ + sizeof hello.challenge, login.user, sizeof login.user);
  if (!wvcrypto::HmacSha256(target.password.data(), target.password.size(), signed_, sizeof signed_, login.proof))
    return nullptr;
  const bool sent = connection->Send(vxwire::MakeMessage(vxwire::kLogin, 2, &login, sizeof login));
  SecureZeroMemory(login.proof, sizeof login.proof);
  if (!sent || !connection->AwaitReply(2, timeoutMs, cancel, &reply)) return nullptr;
  const uint32_t loginStatus = vxwire::ReadU32(reply.payload, 0);
  if (reply.payload.size() < 4 || loginStatus != 0) {
    *status = reply.payload.size() < 4 ? VX_ERR_NOT_CONNECTED : static_cast<int>(loginStatus);
    return nullptr;
  }
  *status = VX_OK;
  return connection;
}

DeviceConnection::~DeviceConnection() { wvnet::CloseAbortive(socket_); }

// Holds the lock until the last byte is out, since send may take only part of a message and
// another thread's bytes must not land in between.
bool DeviceConnection::Send(const std::string& message) {
  std::lock_guard<std::mutex> hold(sendMutex_);
  size_t done = 0;
  while (!failed_ && done < message.size()) {
    const int sent = send(socket_, message.data() + done, static_cast<int>(message.size() - done), 0);
    if (sent <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(sent);
  }
  return !failed_;
}

int DeviceConnection::Receive(DWORD waitMs, Message* message) {
  for (;;) {
    if (failed_) return -1;
    // Looks in the buffer before waiting: one recv can bring several messages, and select would
    // not report bytes already taken from the socket.
    const int taken = vxwire::TakeMessage(buffer_, &message->header, &message->payload);
    if (taken != 0) {
      if (taken < 0) failed_ = true;
      return taken;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval wait{static_cast<long>(waitMs / 1000), static_cast<long>((waitMs % 1000) * 1000)};
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready < 0) {
      failed_ = true;
      return -1;
    }
    if (ready == 0) return 0;
    char chunk[65536];
    const int count = recv(socket_, chunk, sizeof chunk, 0);
    if (count <= 0) {
      failed_ = true;
      return -1;
    }
    buffer_.append(chunk, static_cast<size_t>(count));
    // With half a message in hand the next select returns at once with 0, and the half stays in
    // buffer_ for the next call.
    waitMs = 0;  // take what is whole now; the caller comes back for the rest
  }
}

bool DeviceConnection::AwaitReply(uint32_t sequence, unsigned timeoutMs, const std::atomic<bool>* cancel,
                                  Message* reply) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!(cancel && *cancel)) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Short slices let cancel be noticed within about 100 ms; with 30 ms left the slice is 30.
    const DWORD slice = static_cast<DWORD>(deadline - now < kSliceMs ? deadline - now : kSliceMs);
    const int got = Receive(slice, reply);
    if (got < 0) return false;
    if (got > 0 && (reply->header.type & vxwire::kReplyBit) && reply->header.sequence == sequence) return true;
  }
  return false;
}

// The handle stays open until the destructor, so a thread still inside send or recv never touches
// a closed socket.
void DeviceConnection::Shutdown() {
  failed_ = true;
  shutdown(socket_, SD_BOTH);
}

}  // namespace vxsdk
