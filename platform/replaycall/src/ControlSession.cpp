#include "ControlSession.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ThreadEnd.h"

namespace replaycall {

namespace {
constexpr long kLoginReplyWaitMs = 10000;
// A command the server reads and ignores: it only keeps the session.
constexpr uint32_t kKeepaliveCommand = 2;
// Lists reach their callback in pieces of at most this many entries.
constexpr uint32_t kEntriesPerCall = 64;

void CopyPadded(char (&field)[32], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, sizeof field);
}
}  // namespace

ControlSession::ControlSession(uint32_t id) : id_(id), readTimeoutMs_(ReadTimeoutMs()) {}

int ControlSession::Login(const sockaddr_in& peer, const char* user, const char* password) {
  peer_ = peer;
  if (!socket_.Connect(peer, connectTimeoutMs_)) return RC_ERR_CONNECT;
  PlaybackLoginPayload payload;
  CopyPadded(payload.user, user);
  CopyPadded(payload.password, password);
  std::string request = FirstRequest(PB_CMD_LOGIN, 0, &payload, sizeof payload);
  SecureZeroMemory(&payload, sizeof payload);
  const bool sent = socket_.Send(request);
  SecureZeroMemory(&request[0], request.size());
  if (!sent) return RC_ERR_CONNECT;
  lastSend_ = GetTickCount();

  PlaybackPacketHeader reply{};
  if (socket_.ReceiveExact(&reply, sizeof reply, stop_, kLoginReplyWaitMs) != WireSocket::Received::kAll) {
    socket_.Close();
    return RC_ERR_CONNECT;
  }
  if (reply.command != PB_CMD_LOGIN || reply.argument != PB_OK) {
    socket_.Close();
    return RC_ERR_REFUSED;
  }
  std::shared_ptr<ControlSession> self = shared_from_this();
  if (!reader_.Start([self] { self->ReadReplies(); })) {
    socket_.Close();
    return RC_ERR_THREAD;
  }
  return RC_OK;
}

int ControlSession::End() {
  stop_ = true;
  socket_.Shutdown();
  return EndThread(gate_, reader_, "login", id_);
}

void ControlSession::SetDeviceListCallback(ReplaycallListCallBack callback, void* user) {
  std::lock_guard<std::mutex> hold(listenerLock_);
  devices_ = Listener{callback, user};
}

void ControlSession::SetRecordListCallback(ReplaycallListCallBack callback, void* user) {
  std::lock_guard<std::mutex> hold(listenerLock_);
  records_ = Listener{callback, user};
}

int ControlSession::RequestDeviceList() { return SendRequest(PB_CMD_DEVICE_LIST, 0, 0, nullptr, 0); }

int ControlSession::Query(const RecordQuery& query) {
  return SendRequest(PB_CMD_RECORD_QUERY, 0, 0, &query, sizeof query);
}

int ControlSession::Seek(uint32_t streamId, uint32_t percent) {
  return SendRequest(PB_CMD_SEEK, std::min<uint32_t>(percent, 99), streamId, nullptr, 0);
}

int ControlSession::SendRequest(uint32_t command, uint32_t argument, uint32_t argument2, const void* payload,
                                uint32_t length) {
  if (stop_ || broken_) return RC_ERR_CONNECT;
  std::string bytes(sizeof(PlaybackPacketHeader), '\0');
  PlaybackPacketHeader header{command, 0, argument, argument2, length};
  std::memcpy(&bytes[0], &header, sizeof header);
  if (length) bytes.append(static_cast<const char*>(payload), length);
  std::lock_guard<std::mutex> hold(sendLock_);
  if (!socket_.Send(bytes)) {
    broken_ = true;
    return RC_ERR_CONNECT;
  }
  lastSend_ = GetTickCount();
  return RC_OK;
}

void ControlSession::KeepAliveWhenDue() {
  if (GetTickCount() - lastSend_ >= kKeepaliveMs) SendRequest(kKeepaliveCommand, 0, 0, nullptr, 0);
}

void ControlSession::ReadReplies() {
  while (!stop_ && !broken_) {
    KeepAliveWhenDue();
    if (!socket_.Readable(250)) continue;
    PlaybackPacketHeader header{};
    if (socket_.ReceiveExact(&header, sizeof header, stop_, readTimeoutMs_) != WireSocket::Received::kAll ||
        !ReadReply(header)) {
      broken_ = true;
    }
  }
}

bool ControlSession::ReadReply(const PlaybackPacketHeader& header) {
  switch (header.command) {
    case PB_CMD_DEVICE_LIST:
      // An error status comes without entries.
      return header.argument != PB_OK ||
             DeliverEntries(header.length, sizeof(PlaybackDeviceEntry), PB_DEVICE_ENTRIES_MAX, &ControlSession::devices_);
    case PB_CMD_RECORD_QUERY:
      return header.argument != PB_OK ||
             DeliverEntries(header.length, sizeof(RecordFileEntry), PB_RECORD_ENTRIES_MAX, &ControlSession::records_);
    case PB_CMD_GET_POS:
      return true;
    default:
      return Discard(header.length);
  }
}

bool ControlSession::DeliverEntries(uint32_t length, uint32_t entrySize, uint32_t mostEntries,
                                    Listener(ControlSession::*which)) {
  // A list longer than any server may send is no list: the connection is out of step.
  if (length / entrySize > mostEntries) return false;
  uint32_t entries = length / entrySize;
  std::vector<char> piece(static_cast<size_t>(kEntriesPerCall) * entrySize);
  while (entries > 0) {
    const uint32_t count = std::min(entries, kEntriesPerCall);
    if (socket_.ReceiveExact(piece.data(), static_cast<size_t>(count) * entrySize, stop_, readTimeoutMs_) !=
        WireSocket::Received::kAll)
      return false;
    gate_.Pass([&] {
      Listener listener;
      {
        std::lock_guard<std::mutex> hold(listenerLock_);
        listener = this->*which;
      }
      if (listener.callback) listener.callback(id_, piece.data(), count * entrySize, listener.user);
    });
    entries -= count;
  }
  // A partial entry at the end is read and left out.
  return Discard(length % entrySize);
}

bool ControlSession::Discard(uint32_t length) {
  if (length >= PB_CONTROL_PAYLOAD_LIMIT) return false;
  std::vector<char> rest(length);
  return length == 0 || socket_.ReceiveExact(rest.data(), length, stop_, readTimeoutMs_) == WireSocket::Received::kAll;
}

}  // namespace replaycall
