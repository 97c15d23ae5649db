#pragma once
// A relay server on 127.0.0.1 that speaks the relay link's 1012-byte records: it takes a
// client's register record, sends the setup record on a scripted delay, answers data records
// under their tags, and can misbehave on purpose (raw records, a dropped link). It also plays
// the live-stream source, sending datagrams to 127.0.0.1 at the port its setup record names.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinsockSession.h"

namespace fakes {

constexpr size_t kRelayRecordSize = 1012;
constexpr int kNeverSetUp = -1;

// One data record as a relay client sent it.
struct RelayDataRecord {
  uint8_t kind = 0;
  uint32_t liveFlag = 0;
  uint32_t tag = 0;
  uint32_t chunkLength = 0;
  std::string chunk;  // the chunkLength bytes (none when the length is out of range)
};

struct RelayScript {
  int setupDelayMs = 0;  // after the register record; kNeverSetUp sends none
  std::string group = "239.255.42.42";
  uint32_t livePort = 0;  // named in the setup record; 0: a free UDP port on 127.0.0.1
  // Payloads that answer a data record, each in one record with the record's tag and live
  // flag. Unset: every data record is echoed.
  std::function<std::vector<std::string>(const RelayDataRecord&)> answer;
  // A data record whose chunk is floodTrigger is answered with floodBytes of payload for its
  // tag, in full records, as fast as the link takes them (and not echoed).
  std::string floodTrigger;
  size_t floodBytes = 0;
  // Once the setup record is out, the server reads nothing more from the link.
  bool neverReads = false;
};

class FakeRelayServer {
 public:
  explicit FakeRelayServer(RelayScript script = RelayScript());
  ~FakeRelayServer();
  FakeRelayServer(const FakeRelayServer&) = delete;
  FakeRelayServer& operator=(const FakeRelayServer&) = delete;

  int Port() const { return port_; }

  bool WaitForRegister(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // The raw register record of the newest link (empty before one arrived).
  std::string RegisterRecord() const;

  std::vector<RelayDataRecord> DataRecords() const;
  bool WaitForDataRecords(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Waits until the data records have carried this many chunk bytes in all.
  bool WaitForDataBytes(size_t bytes, std::chrono::milliseconds timeout);

  // Writes bytes on the newest link in one send call.
  bool SendRaw(const std::string& bytes);
  // Ends every link as a failed server would.
  void DropLinks();
  bool SendLiveDatagram(const std::string& bytes) const;
  // Payload bytes a flood has put on the link so far.
  size_t FloodSent() const { return floodSent_; }

  // A server-to-client record: payload at offset 1, then live flag, tag and the length field.
  static std::string Record(uint32_t lengthField, uint32_t tag, const std::string& payload,
                            uint32_t liveFlag = 0);
  std::string SetupRecord() const;
  // A UDP port on 127.0.0.1 that was free a moment ago, for the script's livePort.
  static uint16_t FreeUdpPort();

 private:
  wv::WinsockSession winsock_;
  struct Link;
  void AcceptLinks();
  void ServeLink(Link* link);
  std::string AnswerFor(const RelayDataRecord& record);
  bool WriteOn(Link* link, const std::string& bytes);
  void Flood(Link* link, uint32_t tag);

  RelayScript script_;
  uintptr_t listenSocket_;
  int port_ = 0;
  bool stopping_ = false;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<Link>> links_;
  std::vector<RelayDataRecord> records_;
  size_t dataBytes_ = 0;
  std::atomic<size_t> floodSent_{0};
  std::thread acceptThread_;
};

}  // namespace fakes
