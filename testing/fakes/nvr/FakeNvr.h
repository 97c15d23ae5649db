#pragma once
#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PlaybackProtocol.h"

namespace fakes {

// An NVR's playback server on 127.0.0.1 at a free port: it checks an account, answers device
// lists and record queries with canned entries, streams a made-up recording ("HXVS" header,
// then video and audio frames 40 ms apart) for every play or download, honours seeks, and keeps
// every byte each connection sent. Faults on demand: refused logins, error statuses, replies held
// back, streams that are cut, reset or stall in the middle of a frame, end early on a frame's end,
// carry a frame longer than any stream may, or never end.
class FakeNvr {
 public:
  struct Request {
    int connection;  // 1 for the first connection accepted, and so on
    PlaybackPacketHeader header;
    std::string payload;
  };
  struct StreamShape {
    int videoFrames = 50;     // 40 ms apart, from time 0
    int audioEvery = 5;       // an audio frame after every n-th video frame (0: none)
    bool otherRecord = true;  // a record of another magic in the middle
    // Video frames of 64 KiB, 40 ms apart, for ever, as fast as the connection takes them.
    bool endless = false;
  };
  enum class StreamFault {
    kNone,
    kCloseMidFrame,   // half of a frame, then a clean close
    kResetMidFrame,   // half of a frame, then a reset
    kStallMidFrame,   // half of a frame, then nothing more until the client closes
    kCloseAtFrameEnd, // a clean close right after a whole frame, long before the stream's end
    kOversizedFrame,  // half of a frame whose length is beyond any stream's, then a clean close
  };

  FakeNvr();
  ~FakeNvr();
  FakeNvr(const FakeNvr&) = delete;
  FakeNvr& operator=(const FakeNvr&) = delete;

  bool Ok() const { return listener_ != INVALID_SOCKET; }
  unsigned short Port() const { return port_; }

  void SetAccount(const std::string& user, const std::string& password);
  void SetDevices(const std::vector<std::string>& names);
  void SetRecords(const std::vector<RecordFileEntry>& records);
  void SetQueryStatus(uint32_t status);  // 0: answer with the records
  void SetOpenStatus(uint32_t status);   // 0: open the stream
  void SetStreamShape(const StreamShape& shape);
  // The fault hits the stream after this many video frames.
  void SetStreamFault(StreamFault fault, int afterFrames);
  // Pause between frames sent (0: as fast as the connection takes them).
  void SetFramePauseMs(int ms);
  // While held, logins and stream opens get no reply (the connection stays open).
  void HoldReplies(bool hold);

  // A record entry whose size is StreamFileSize().
  RecordFileEntry MakeRecord(const std::string& path, uint32_t type, uint32_t hour) const;
  // The whole stream a play or download sends when nothing interrupts it.
  std::string StreamBytes() const;
  // The size of the ".264" file such a stream comes from: its frames and the index trailer.
  uint32_t StreamFileSize() const;
  // Offsets in StreamBytes() where each video frame's header begins.
  std::vector<size_t> VideoFrameOffsets() const;

  std::vector<Request> Requests() const;
  // Waits until a request satisfies the test; false after milliseconds.
  bool WaitForRequest(const std::function<bool(const Request&)>& test, long milliseconds) const;
  // Every byte a connection sent, as it came.
  std::string Received(int connection) const;
  int Connections() const;
  // Connections that are still open.
  int OpenConnections() const;

 private:
  struct Stream {
    std::atomic<int> nextFrame{0};
    std::atomic<int> seekTo{-1};
  };

  void AcceptLoop();
  void Serve(SOCKET socket, int connection);
  bool ReadFirstRequest(SOCKET socket, int connection, PlaybackPacketHeader* header, std::string* payload);
  bool ReadExact(SOCKET socket, int connection, void* data, size_t length);
  void ServeControl(SOCKET socket, int connection, const std::string& loginPayload);
  void ServeStream(SOCKET socket, uint32_t command, int connection);
  void SendEndlessly(SOCKET socket);
  // Waits while replies are held; false when the fake stops meanwhile.
  bool WaitForReplies();
  void Record(int connection, const PlaybackPacketHeader& header, const std::string& payload);
  void Note(int connection, const char* data, size_t length);

  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::string user_ = "admin";
  std::string password_ = "907135";
  std::vector<PlaybackDeviceEntry> devices_;
  std::vector<RecordFileEntry> records_;
  uint32_t queryStatus_ = 0;
  uint32_t openStatus_ = 0;
  StreamShape shape_;
  StreamFault fault_ = StreamFault::kNone;
  int faultAfter_ = 0;
  int pauseMs_ = 0;
  bool holdReplies_ = false;
  std::vector<Request> requests_;
  std::map<int, std::string> received_;
  std::map<uint32_t, std::shared_ptr<Stream>> streams_;
  uint32_t nextStreamId_ = 1;
  int connections_ = 0;
  std::atomic<int> open_{0};
  std::vector<SOCKET> sockets_;
  std::vector<std::thread> servers_;
};

}  // namespace fakes
