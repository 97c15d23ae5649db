/*
 * Plays the client side of the playback protocol over a blocking TCP socket, with select bounding
 * the waits for data. A connection begins with one SendFirst, through Login or one of the Open
 * methods, which puts the text preamble before the packet header; later requests go through
 * SendRequest without it. Replies and stream records are read straight into the shared header's
 * structs, so both sides must agree on their memory layout. Session bundles a connection with its
 * login.
 */
#include "PlaybackClient.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

namespace replaydock_test {

namespace {

const char kPreamble[] = "PLAY / PLAYBACK/1.0\r\nClient: test\r\n\r\n";
const char kAccountUser[] = "viewer";
const char kAccountPassword[] = "watch-only";

std::string Header(const PlaybackPacketHeader& header) { return Bytes(&header, sizeof(header)); }

}  // namespace

std::string Bytes(const void* data, size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

void StartWinsock() {
  static WSADATA data;
  // A function-local static is initialised once, even with several threads calling, so each entry
  // point can call this freely and WSAStartup still runs a single time.
  static const int started = WSAStartup(MAKEWORD(2, 2), &data);
  (void)started;
}

RecordQuery MakeQuery(const std::string& device, int year, int month, int day, int start,
                      int end, int type) {
  RecordQuery query{};
  // At most the field's size is copied, and the zeroed query pads a shorter name. A name that
  // fills the field has no terminating zero.
  std::memcpy(query.deviceName, device.data(), std::min(device.size(), sizeof(query.deviceName)));
  query.recordType = type;
  query.year = year;
  query.month = month;
  query.day = day;
  query.windowStart = start;
  query.windowEnd = end;
  return query;
}

PlaybackClient::PlaybackClient(int port, const char* from) {
  StartWinsock();
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  // Port 0 leaves the local port to the system; the bind is there to fix the source address, so
  // the server sees the connection come from `from`.
  bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof(local));
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  if (connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof(server)) != 0) {
    closesocket(socket_);
    // Connected() tests for this value, and it keeps the destructor from closing the socket a
    // second time.
    socket_ = INVALID_SOCKET;
  }
}

PlaybackClient::~PlaybackClient() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

bool PlaybackClient::SendBytes(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may accept only part of the data, so the loop goes on from the first unsent byte.
    const int sent = send(socket_, bytes.data() + done, int(bytes.size() - done), 0);
    if (sent <= 0) return false;
    done += size_t(sent);
  }
  return true;
}

bool PlaybackClient::DataWithin(int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket_, &readable);
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. A closed
  // connection also counts as readable, so callers still have to check what recv returns.
  timeval wait{timeoutMs / 1000, timeoutMs % 1000 * 1000};
  return select(0, &readable, nullptr, nullptr, &wait) == 1;
}

bool PlaybackClient::ReadExactly(void* into, size_t count, int timeoutMs) {
  char* at = static_cast<char*>(into);
  for (size_t done = 0; done < count;) {
    // The time-out applies to each wait for more data, not to the whole read. On failure the bytes
    // already received are gone from the socket, so the stream cannot be picked up again at a
    // record boundary.
    if (!DataWithin(timeoutMs)) return false;
    const int got = recv(socket_, at + done, int(count - done), 0);
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

bool PlaybackClient::WaitForClose(int timeoutMs) {
  char sink[65536];
  for (;;) {
    if (!DataWithin(timeoutMs)) return false;
    const int got = recv(socket_, sink, sizeof(sink), 0);
    // recv gives 0 for an orderly close and a negative value for a reset; both count as closed.
    if (got <= 0) return true;
  }
}

bool PlaybackClient::SendFirst(const PlaybackPacketHeader& header, const std::string& payload) {
  return SendBytes(kPreamble + Header(header) + payload);
}

int64_t PlaybackClient::Login(const std::string& user, const std::string& password, int replyTimeoutMs) {
  PlaybackLoginPayload login{};
  // Both fields take at most 32 bytes, and the zeroed payload pads shorter values.
  std::memcpy(login.user, user.data(), user.size() < 32 ? user.size() : 32);
  std::memcpy(login.password, password.data(), password.size() < 32 ? password.size() : 32);
  if (!SendFirst({PB_CMD_LOGIN, 0, 0, 0, sizeof(login)}, Bytes(&login, sizeof(login)))) return -1;
  PlaybackPacketHeader reply{};
  if (!ReadExactly(&reply, sizeof(reply), replyTimeoutMs)) return -1;
  return reply.argument;
}

PlaybackPacketHeader PlaybackClient::Open(uint32_t command, uint32_t mode,
                                          const std::string& payload) {
  PlaybackPacketHeader reply{};
  if (!SendFirst({command, 0, mode, 0, uint32_t(payload.size())}, payload)) return reply;
  // A reply cut off midway may have filled some fields, so it is reset for the caller to see
  // command 0.
  if (!ReadExactly(&reply, sizeof(reply))) reply = PlaybackPacketHeader{};
  return reply;
}

PlaybackPacketHeader PlaybackClient::OpenByName(const std::string& path, bool download) {
  return Open(download ? PB_CMD_DOWNLOAD : PB_CMD_PLAY, PB_OPEN_BY_NAME, path);
}

PlaybackPacketHeader PlaybackClient::OpenByTime(const RecordQuery& query, bool download) {
  return Open(download ? PB_CMD_DOWNLOAD : PB_CMD_PLAY, PB_OPEN_BY_TIME,
              Bytes(&query, sizeof(query)));
}

bool PlaybackClient::SendRequest(uint32_t command, uint32_t argument, uint32_t argument2,
                                 const std::string& payload) {
  const PlaybackPacketHeader header{command, 0, argument, argument2, uint32_t(payload.size())};
  return SendBytes(Header(header) + payload);
}

bool PlaybackClient::ReadReply(PlaybackPacketHeader* reply, std::string* payload) {
  if (!ReadExactly(reply, sizeof(*reply))) return false;
  payload->clear();
  // An error reply keeps the request's length but carries no entries.
  if (reply->argument != PB_OK || reply->length == 0) return true;
  payload->resize(reply->length);
  // resize has already made the room, so the bytes land directly in the string. If they stop early
  // the result is false and the payload keeps its full length, partly unfilled.
  return ReadExactly(&(*payload)[0], payload->size());
}

bool PlaybackClient::ReadStreamHeader(StreamFileHeader* header) {
  return ReadExactly(header, sizeof(*header));
}

bool PlaybackClient::ReadFrame(Frame* frame) {
  if (!ReadExactly(&frame->header, sizeof(frame->header))) return false;
  frame->payload.resize(frame->header.length);
  return frame->header.length == 0 || ReadExactly(&frame->payload[0], frame->payload.size());
}

std::string PlaybackClient::ReadToClose() {
  std::string all;
  char buffer[65536];
  // Ends on a close, an error or 20 seconds without data, and returns what came until then in each
  // case.
  while (DataWithin(20000)) {
    const int got = recv(socket_, buffer, sizeof(buffer), 0);
    if (got <= 0) break;
    all.append(buffer, size_t(got));
  }
  return all;
}

Session::Session(int port, const char* from) : client(port, from) {
  // Without a connection the send inside Login fails, so status is -1 then as well.
  status = client.Login(kAccountUser, kAccountPassword);
}

}  // namespace replaydock_test
