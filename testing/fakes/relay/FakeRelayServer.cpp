/*
 * Runs a scripted relay server on a loopback TCP port: one thread accepts links and starts a
 * further thread for each, which cuts the byte stream into fixed-size records and answers them.
 * The first record on a link registers it and starts the setup delay; later ones are echoed,
 * answered by the script or flooded, and kept for the test to read. The server's lock_ guards the
 * links, the kept records and the stop flag, while a link's writeLock keeps writes from different
 * threads whole. Where both are needed, lock_ is taken first.
 */
#include "relay/FakeRelayServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace fakes {

namespace {

constexpr int kPollMs = 20;

uint32_t ReadU32(const char* at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(at);
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

void WriteU32(std::string& record, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = char(value >> (8 * i));
}

bool Readable(SOCKET socket, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval limit{0, timeoutMs * 1000};
  return select(0, &readable, nullptr, nullptr, &limit) == 1;
}

// raw must point at a whole record of kRelayRecordSize bytes. A length of 0 or above 992 leaves
// chunk empty but stays in chunkLength, so a test can still see what the client claimed.
RelayDataRecord ParseDataRecord(const char* raw) {
  RelayDataRecord record;
  record.kind = uint8_t(raw[0]);
  record.liveFlag = ReadU32(raw + 996);
  record.tag = ReadU32(raw + 1000);
  record.chunkLength = ReadU32(raw + 1004);
  if (record.chunkLength >= 1 && record.chunkLength <= 992) record.chunk.assign(raw + 1, record.chunkLength);
  return record;
}

}  // namespace

// links_ keeps a Link until the server is destroyed, even after its socket is closed, so raw
// pointers to it stay good. writeLock guards changes to socket, and the server's lock_ guards
// registerRecord.
struct FakeRelayServer::Link {
  SOCKET socket = INVALID_SOCKET;
  std::mutex writeLock;
  std::string registerRecord;
  std::thread thread;
};

FakeRelayServer::FakeRelayServer(RelayScript script) : script_(std::move(script)) {
  if (script_.livePort == 0) script_.livePort = FreeUdpPort();
  SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof local;
  if (bind(listening, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      listen(listening, 16) == 0 &&
      getsockname(listening, reinterpret_cast<sockaddr*>(&local), &size) == 0) {
    // The bind asked for port 0, so the system's choice is known only now; port_ stays 0 if a step
    // above fails.
    port_ = ntohs(local.sin_port);
  }
  listenSocket_ = listening;
  acceptThread_ = std::thread([this] { AcceptLinks(); });
}

// The accept thread is joined first so that links_ can no longer grow; only then is it walked
// without lock_. Joining with lock_ held would hang, because ServeLink takes it on every pass.
FakeRelayServer::~FakeRelayServer() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  acceptThread_.join();
  closesocket(SOCKET(listenSocket_));
  DropLinks();
  for (auto& link : links_) link->thread.join();
}

void FakeRelayServer::AcceptLinks() {
  const SOCKET listening = SOCKET(listenSocket_);
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stopping_) return;
    }
    if (!Readable(listening, kPollMs)) continue;
    SOCKET accepted = accept(listening, nullptr, nullptr);
    if (accepted == INVALID_SOCKET) continue;
    auto link = std::make_unique<Link>();
    link->socket = accepted;
    Link* served = link.get();
    std::lock_guard<std::mutex> hold(lock_);
    links_.push_back(std::move(link));
    served->thread = std::thread([this, served] { ServeLink(served); });
  }
}

void FakeRelayServer::ServeLink(Link* link) {
  const SOCKET socket = link->socket;
  std::string gathered;
  size_t used = 0;
  bool registered = false, setupSent = false;
  auto setupAt = std::chrono::steady_clock::time_point::max();
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stopping_) break;
    }
    if (registered && !setupSent && std::chrono::steady_clock::now() >= setupAt) {
      WriteOn(link, SetupRecord());
      setupSent = true;
    }
    // Unread bytes pile up in the socket buffers until the client's sends stall; the loop keeps
    // turning only to see stopping_.
    if (setupSent && script_.neverReads) {
      Sleep(kPollMs);
      continue;
    }
    if (!Readable(socket, kPollMs)) continue;
    const int n = recv(socket, buffer.data(), int(buffer.size()), 0);
    if (n <= 0) break;
    gathered.append(buffer.data(), size_t(n));
    std::string answers;
    // TCP keeps no record borders: 2500 gathered bytes give two records of 1012, and the other 476
    // wait for the next recv.
    while (gathered.size() - used >= kRelayRecordSize) {
      const char* raw = gathered.data() + used;
      used += kRelayRecordSize;
      if (!registered) {
        registered = true;
        {
          std::lock_guard<std::mutex> hold(lock_);
          link->registerRecord.assign(raw, kRelayRecordSize);
        }
        if (script_.setupDelayMs != kNeverSetUp) {
          setupAt = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(script_.setupDelayMs);
        }
        continue;
      }
      RelayDataRecord record = ParseDataRecord(raw);
      if (!script_.floodTrigger.empty() && record.chunk == script_.floodTrigger) {
        // Answers to earlier records go out before the flood, which keeps the replies in the order
        // of the requests.
        WriteOn(link, answers);
        answers.clear();
        Flood(link, record.tag);
      } else {
        answers += AnswerFor(record);
      }
      std::lock_guard<std::mutex> hold(lock_);
      // The size is read before the move below empties the chunk. Ordinary answers are still
      // unsent here, so a test can see a record in DataRecords before its answer arrives.
      dataBytes_ += record.chunk.size();
      records_.push_back(std::move(record));
    }
    gathered.erase(0, used);
    used = 0;
    if (!answers.empty()) WriteOn(link, answers);
  }
  // Closing under writeLock and marking the socket invalid keeps SendRaw and DropLinks from using
  // a handle the system may have given out again.
  std::lock_guard<std::mutex> hold(link->writeLock);
  if (link->socket != INVALID_SOCKET) closesocket(link->socket);
  link->socket = INVALID_SOCKET;
}

std::string FakeRelayServer::AnswerFor(const RelayDataRecord& record) {
  std::vector<std::string> payloads;
  if (script_.answer) {
    payloads = script_.answer(record);
  } else {
    payloads.push_back(record.chunk);
  }
  std::string answers;
  for (const std::string& payload : payloads) {
    answers += Record(uint32_t(payload.size()), record.tag, payload, record.liveFlag);
  }
  return answers;
}

// The lock spans all the partial sends, so records from two threads never mix.
bool FakeRelayServer::WriteOn(Link* link, const std::string& bytes) {
  std::lock_guard<std::mutex> hold(link->writeLock);
  size_t sent = 0;
  while (link->socket != INVALID_SOCKET && sent < bytes.size()) {
    const int n = send(link->socket, bytes.data() + sent, int(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return sent == bytes.size();
}

void FakeRelayServer::Flood(Link* link, uint32_t tag) {
  constexpr size_t kRecordsPerWrite = 64;
  const std::string record = Record(995, tag, std::string(995, 'F'));
  std::string batch;
  for (size_t i = 0; i < kRecordsPerWrite; ++i) batch += record;
  // Whole batches of 64 x 995 = 63680 bytes are sent, so the total rounds up: a floodBytes of
  // 100000 puts out 127360.
  for (size_t flooded = 0; flooded < script_.floodBytes; flooded += 995 * kRecordsPerWrite) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stopping_) return;
    }
    if (!WriteOn(link, batch)) return;
    floodSent_ += 995 * kRecordsPerWrite;
  }
}

bool FakeRelayServer::WaitForRegister(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (RegisterRecord().empty()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Sleep(5);
  }
  return true;
}

std::string FakeRelayServer::RegisterRecord() const {
  std::lock_guard<std::mutex> hold(lock_);
  return links_.empty() ? std::string() : links_.back()->registerRecord;
}

std::vector<RelayDataRecord> FakeRelayServer::DataRecords() const {
  std::lock_guard<std::mutex> hold(lock_);
  return records_;
}

bool FakeRelayServer::WaitForDataRecords(size_t count, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (DataRecords().size() < count) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Sleep(5);
  }
  return true;
}

bool FakeRelayServer::WaitForDataBytes(size_t bytes, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (dataBytes_ >= bytes) return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    Sleep(5);
  }
}

bool FakeRelayServer::SendRaw(const std::string& bytes) {
  Link* link = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (links_.empty()) return false;
    link = links_.back().get();
  }
  return WriteOn(link, bytes);
}

// Shuts the sockets down but does not close them: a serving thread that is reading sees its recv
// end and closes the socket itself.
void FakeRelayServer::DropLinks() {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& link : links_) {
    std::lock_guard<std::mutex> write(link->writeLock);
    if (link->socket != INVALID_SOCKET) shutdown(link->socket, SD_BOTH);
  }
}

bool FakeRelayServer::SendLiveDatagram(const std::string& bytes) const {
  SOCKET udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(uint16_t(script_.livePort));
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never a real group
  const int sent = sendto(udp, bytes.data(), int(bytes.size()), 0,
                          reinterpret_cast<sockaddr*>(&target), sizeof target);
  closesocket(udp);
  return sent == int(bytes.size());
}

// The length sits at 1008 here, not at 1004 as in a client's record, and is written as given, so a
// test can state one that does not fit the payload. The payload is cut at 995 bytes because the
// live flag starts at 996.
std::string FakeRelayServer::Record(uint32_t lengthField, uint32_t tag, const std::string& payload,
                                    uint32_t liveFlag) {
  std::string record(kRelayRecordSize, '\0');
  record[0] = '1';
  std::memcpy(&record[1], payload.data(), payload.size() < 995 ? payload.size() : 995);
  WriteU32(record, 996, liveFlag);
  WriteU32(record, 1000, tag);
  WriteU32(record, 1008, lengthField);
  return record;
}

// The first byte stays 0, where data records carry '1'. The group takes at most the 32 bytes from
// offset 1, just short of the port at 33.
std::string FakeRelayServer::SetupRecord() const {
  std::string record(kRelayRecordSize, '\0');
  std::memcpy(&record[1], script_.group.data(), script_.group.size() < 32 ? script_.group.size() : 32);
  WriteU32(record, 33, script_.livePort);
  WriteU32(record, 1008, 40);
  return record;
}

uint16_t FakeRelayServer::FreeUdpPort() {
  // A session of its own, since this static method can run before a server exists. A failed bind
  // gives 0.
  wv::WinsockSession winsock;
  SOCKET udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof local;
  uint16_t port = 0;
  if (bind(udp, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      getsockname(udp, reinterpret_cast<sockaddr*>(&local), &size) == 0) {
    port = ntohs(local.sin_port);
  }
  closesocket(udp);
  return port;
}

}  // namespace fakes
