#pragma once
#include <winsock2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlaybackProtocol.h"

namespace replaydock_test {

// One connection to the playback server on the loopback, speaking the shared header's records.
class PlaybackClient {
 public:
  // Connects from `from` (a loopback address) to 127.0.0.1:port.
  explicit PlaybackClient(int port, const char* from = "127.0.0.1");
  ~PlaybackClient();
  PlaybackClient(const PlaybackClient&) = delete;
  PlaybackClient& operator=(const PlaybackClient&) = delete;

  bool Connected() const { return socket_ != INVALID_SOCKET; }
  bool SendBytes(const std::string& bytes);
  // Exactly `count` bytes within the time; false on a close, error or time-out.
  bool ReadExactly(void* into, size_t count, int timeoutMs = 20000);
  // True when the server closed the connection (or reset it) within the time; bytes that came
  // first are thrown away.
  bool WaitForClose(int timeoutMs = 20000);
  // Whether bytes arrive within the time.
  bool DataWithin(int timeoutMs);

  // The first request, in one send with a preamble.
  bool SendFirst(const PlaybackPacketHeader& header, const std::string& payload);
  // Logs in; the reply's status, or -1 when no reply came within the time.
  int64_t Login(const std::string& user, const std::string& password, int replyTimeoutMs = 20000);
  // Opens a stream on this connection; the reply, or a header with command 0 when none came.
  PlaybackPacketHeader Open(uint32_t command, uint32_t mode, const std::string& payload);
  PlaybackPacketHeader OpenByName(const std::string& path, bool download = false);
  PlaybackPacketHeader OpenByTime(const RecordQuery& query, bool download = false);

  bool SendRequest(uint32_t command, uint32_t argument, uint32_t argument2,
                   const std::string& payload = "");
  bool ReadReply(PlaybackPacketHeader* reply, std::string* payload);

  // Reads a stream to its end: the file header and every frame. False when the stream breaks.
  struct Frame {
    StreamFrameHeader header;
    std::string payload;
  };
  bool ReadStreamHeader(StreamFileHeader* header);
  bool ReadFrame(Frame* frame);
  // Every byte until the server closes.
  std::string ReadToClose();

  SOCKET Socket() const { return socket_; }

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

std::string Bytes(const void* data, size_t size);
RecordQuery MakeQuery(const std::string& device, int year, int month, int day, int start,
                      int end, int type = PB_RECORD_ALL);

// A control session that logged in as the host's account.
struct Session {
  Session(int port, const char* from = "127.0.0.1");
  PlaybackClient client;
  int64_t status;
};

// Fails the current test unless the Winsock of the test program runs.
void StartWinsock();

}  // namespace replaydock_test
