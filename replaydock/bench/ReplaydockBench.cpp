// Measures the playback server under Wine on about 200 MB of ".264" recordings with 100 KB
// frames, against a raw read of the same files and a bare loopback copy:
//   replaydock_bench [megabytes, default 200]
// 1. raw read of the files in frame-sized reads (cached: the second pass counts);
// 2. bare loopback copy: one connection carrying 100 KB blocks, the transport's ceiling;
// 3. one download stream; 4. 4 and 16 concurrent downloads (sum, mean, slowest);
// 5. 16 concurrent downloads beside 100 idle logged-in sessions.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostProcess.h"
#include "PlaybackClient.h"
#include "RecordFixtures.h"
#include "ReplaydockLibrary.h"
#include "support/TempDir.h"

using namespace replaydock_test;
using Clock = std::chrono::steady_clock;

namespace {

// The payload alone: 102400 bytes. Each frame also has a 16-byte header in the file, hence the 16
// + kFrameBytes used for reading and sizing.
constexpr size_t kFrameBytes = 100 * 1024;
constexpr int kFiles = 4;
// Filled by main before the server starts and not changed afterwards, so the server's callback and
// the download threads read it without a lock.
std::vector<std::string> g_files;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Counts in millions of bytes, not MiB: 200,000,000 bytes in 0.5 s give 400. The time must not be
// 0.
double MBps(uint64_t bytes, double seconds) { return double(bytes) / 1e6 / seconds; }

int __stdcall AcceptAll(ReplaydockServer, const char*, const char*, void*) { return 0; }

// The query is not looked at, so whatever day main asks for, the answer lists all the recordings.
int __stdcall ListFiles(ReplaydockServer, const RecordQuery*, RecordFileEntry* entries, int,
                        int* count, void*) {
  for (size_t i = 0; i < g_files.size(); ++i) {
    entries[i].recordType = PB_RECORD_NORMAL;
    std::snprintf(entries[i].path, sizeof(entries[i].path), "%s", g_files[i].c_str());
  }
  *count = int(g_files.size());
  return 0;
}

// Reads each file to its end in blocks of one header and one payload, 102416 bytes, and returns
// the bytes read so that the caller can work out the rate.
uint64_t RawRead() {
  std::vector<char> buffer(16 + kFrameBytes);
  uint64_t total = 0;
  for (const std::string& path : g_files) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), DWORD(buffer.size()), &got, nullptr) && got > 0) total += got;
    CloseHandle(file);
  }
  return total;
}

// Every byte until the peer closes; the same reading for the bare copy and the streams.
uint64_t DrainToClose(PlaybackClient& client) {
  // One buffer per thread, kept between calls: concurrent downloads never share one, and runs on
  // the main thread do not allocate it again.
  static thread_local std::vector<char> buffer(256 * 1024);
  uint64_t total = 0;
  // A false from DataWithin ends the loop just as a close or an error does. The caller learns how
  // many bytes came, not why they stopped.
  while (client.DataWithin(20000)) {
    const int got = recv(client.Socket(), buffer.data(), int(buffer.size()), 0);
    if (got <= 0) break;
    total += uint64_t(got);
  }
  return total;
}

// Sends blocks from a second thread to a client on this one, with no server code in between, and
// returns the rate the client saw.
double BareCopy(uint64_t bytes) {
  const int port = FreePort();
  SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(port));
  bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  // Listening starts before the client is made, so its connection is queued even if the sender
  // thread has not reached accept yet.
  listen(listening, 1);
  std::thread sender([&] {
    SOCKET peer = accept(listening, nullptr, nullptr);
    std::vector<char> block(kFrameBytes, 'x');
    // Only whole blocks are sent, so the total may pass the wanted size: 250000 bytes become 3
    // blocks, 307200 bytes. The rate is therefore taken from what was received.
    for (uint64_t sent = 0; sent < bytes; sent += block.size()) {
      if (send(peer, block.data(), int(block.size()), 0) <= 0) break;
    }
    // This close is what ends DrainToClose on the other side.
    closesocket(peer);
  });
  PlaybackClient client(port);
  const auto begun = Clock::now();
  const uint64_t got = DrainToClose(client);
  const double seconds = Seconds(begun);
  sender.join();
  closesocket(listening);
  return MBps(got, seconds);
}

struct Download {
  uint64_t bytes = 0;
  double seconds = 0;
};

// Opens its own connection and times from the open request to the end of the stream, so the
// server's work to find and open the file counts too.
Download DownloadFile(int port, const std::string& path) {
  PlaybackClient stream(port);
  Download result;
  const auto begun = Clock::now();
  const PlaybackPacketHeader reply = stream.OpenByName(path, true);
  // A refused download keeps zero bytes and zero seconds. Concurrent turns that into a rate of 0,
  // which then shows up as the slowest.
  if (reply.argument != PB_OK) {
    std::printf("download refused: %x\n", unsigned(reply.argument));
    return result;
  }
  result.bytes = DrainToClose(stream);
  result.seconds = Seconds(begun);
  return result;
}

// Starts one thread per client and compares two figures: all bytes over the whole elapsed time,
// and each client's own rate. The first is set against the single stream, the slowest client
// against the mean.
void Concurrent(int port, int clients, const char* what, double single) {
  std::vector<Download> results(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  const auto begun = Clock::now();
  for (int i = 0; i < clients; ++i) {
    // The results are sized beforehand and each thread writes only its own element, so no lock is
    // needed. The index is copied because the loop goes on changing it. With 16 clients and 4
    // files, each file is read by 4 clients at once.
    threads.emplace_back([&, i] { results[size_t(i)] = DownloadFile(port, g_files[size_t(i) % g_files.size()]); });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = Seconds(begun);
  uint64_t total = 0;
  // Starts far above any real rate, so the first client's rate replaces it.
  double slowest = 1e12, sum = 0;
  for (const Download& d : results) {
    total += d.bytes;
    const double rate = d.seconds > 0 ? MBps(d.bytes, d.seconds) : 0;
    slowest = std::min(slowest, rate);
    sum += rate;
  }
  const double mean = sum / clients;
  std::printf("%-34s %8.0f MB/s together (%.2f of one stream)  mean %.0f  slowest %.0f (%.2f of mean)\n",
              what, MBps(total, seconds), MBps(total, seconds) / single, mean, slowest,
              slowest / mean);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 200;
  testing_support::TempDir folder;
  // With the default 200 this is 200,000,000 / 4 / 102416, cut down to 488 frames per file. At 40
  // ms a frame that makes a recording of 19520 ms.
  const int framesPerFile = int(megabytes * 1000000 / kFiles / (16 + kFrameBytes));
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(framesPerFile, kFrameBytes, 40, 25);
  layout.durationMs = uint32_t(framesPerFile) * 40;
  const std::string recording = fixtures::MakeStreamFile(layout);
  for (int i = 0; i < kFiles; ++i) {
    g_files.push_back(folder.File("N" + std::to_string(i) + "_080000_090000.264"));
    testing_support::WriteFileBytes(g_files.back(), recording);
  }
  const uint64_t fileBytes = uint64_t(recording.size()) * kFiles;
  std::printf("recordings: %d files, %.0f MB, frames of %zu bytes\n", kFiles, fileBytes / 1e6,
              kFrameBytes);

  RawRead();
  auto begun = Clock::now();
  const uint64_t raw = RawRead();
  const double rawRate = MBps(raw, Seconds(begun));
  const double bare = BareCopy(fileBytes);
  std::printf("%-34s %8.0f MB/s\n", "raw read (cached, frame-sized)", rawRate);
  std::printf("%-34s %8.0f MB/s  (%.3f of raw)\n", "bare loopback copy (100 KB sends)", bare,
              bare / rawRate);

  ReplaydockLibrary api;
  if (const char* missing = api.Load()) {
    std::printf("cannot bind %s\n", missing);
    return 2;
  }
  // Sockets come first, then the server, then its callbacks, and only then the start, so the first
  // login already finds them in place. The end of main undoes this in reverse.
  api.initSocket();
  ReplaydockServer server = nullptr;
  api.init(&server);
  api.setAuth(server, &AcceptAll, nullptr);
  api.setRecQuery(server, &ListFiles, nullptr);
  const int port = FreePort();
  api.start(server, port);
  // Gives the server time to begin listening before the session connects.
  Sleep(500);
  Session session(port);
  const RecordQuery query = MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 0, 86400);
  PlaybackPacketHeader reply{};
  std::string entries;
  session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&query, sizeof(query)));
  session.client.ReadReply(&reply, &entries);  // the files may now be played by name

  // The control session must hold while streams open: keep it talking between runs.
  auto keepAlive = [&] { session.client.SendRequest(77, 0, 0); };
  // The files are fetched one after another, and the time covers connecting and opening each of
  // them. The resulting rate is the base that the concurrent runs are compared with.
  uint64_t oneBytes = 0;
  begun = Clock::now();
  for (const std::string& path : g_files) {
    keepAlive();
    oneBytes += DownloadFile(port, path).bytes;
  }
  const double one = MBps(oneBytes, Seconds(begun));
  std::printf("%-34s %8.0f MB/s  (%.3f of raw, %.2f of the bare copy)\n", "one download stream",
              one, one / rawRate, one / bare);

  keepAlive();
  Concurrent(port, 4, "4 concurrent downloads", one);
  keepAlive();
  Concurrent(port, 16, "16 concurrent downloads", one);
  keepAlive();
  {
    std::vector<std::unique_ptr<Session>> idle;
    // These 99 and the control session above make the 100. They live only inside this block, so
    // they are gone before the server is stopped.
    for (int i = 0; i < 99; ++i) idle.push_back(std::make_unique<Session>(port));
    Concurrent(port, 16, "16 downloads beside 100 sessions", one);
  }
  api.stop(server);
  api.cleanup(server);
  api.deInitSocket();
  return 0;
}
