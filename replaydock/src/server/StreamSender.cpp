// A play or download stream: the files of the request, frame by frame, as fast as the
// connection takes them, with the client's seek and position requests applied between frames.
#include <cstring>
#include <vector>

#include "Connection.h"
#include "DeviceName.h"
#include "RecordSource.h"
#include "RecordStore.h"
#include "SocketIo.h"
#include "Win32FolderLister.h"
#include "Win32RecordFile.h"

namespace replaydock {

namespace {

constexpr DWORD kPlayRetryPauseMs = 50;
// A paused player stops reading and is waited for, but not for ever: a play stream whose client
// takes nothing for this many time-outs in a row (5 minutes at the default 5 s) ends, as a
// download ends at its first.
constexpr int kPlayStallTimeoutsMax = 60;
// Room for several large frames in flight, so the sender rarely waits on the client.
constexpr int kSendBufferBytes = 1 << 20;

class StreamSender {
 public:
  StreamSender(PlaybackServer& server, int slot, SOCKET socket, const StreamOpenRequest& request)
      : server_(server), slot_(slot), socket_(socket), request_(request) {}

  void Run(const std::string& path) {
    std::vector<std::string> files;
    int32_t startTrim = -1;
    int32_t endTrim = -1;
    if (request_.byTime) {
      Win32FolderLister lister;
      RecordScan scan = RecordStore(lister).ScanRecords(request_.query);
      for (const RecordFileEntry& file : scan.files) {
        files.push_back(FieldText(file.path, sizeof(file.path)));
      }
      startTrim = scan.startTrim;
      endTrim = scan.endTrim;
    } else {
      files.push_back(path);
    }
    // Sends wait with select, so a paused player keeps its place byte for byte.
    u_long nonBlocking = 1;
    ioctlsocket(socket_, FIONBIO, &nonBlocking);
    setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&kSendBufferBytes),
               sizeof(kSendBufferBytes));
    timeoutMs_ = server_.TimeoutMs();
    for (size_t i = 0; i < files.size() && !Stopped(); ++i) {
      const bool first = i == 0;
      const bool last = i + 1 == files.size();
      if (!StreamFile(files[i], first ? startTrim : -1, last ? endTrim : -1)) break;
    }
  }

 private:
  bool Stopped() {
    std::lock_guard<std::mutex> hold(server_.Lock());
    return server_.Stream(slot_).stopped;
  }

  // False when the stream ends here.
  bool StreamFile(const std::string& path, int32_t startTrim, int32_t endTrim) {
    const SourceKind kind = SourceKindOf(path);
    if (kind == SourceKind::kUnsupported) return false;
    std::unique_ptr<RecordSource> source = OpenRecordSource(kind, Win32RecordFile::Open(path));
    if (!source) return true;  // skipped
    {
      std::lock_guard<std::mutex> hold(server_.Lock());
      server_.Stream(slot_).path = path;
    }
    const StreamFileHeader header = source->Header();
    if (!headerSent_) {
      if (!Send(&header, sizeof(header))) return false;
      headerSent_ = true;
      first_ = header;
    } else if (header.width != first_.width || header.height != first_.height ||
               header.flag != first_.flag) {
      return true;  // a file of another picture size or sound kind: skipped
    }
    if (startTrim >= 0) source->SeekPercent(uint32_t(startTrim));
    MediaFrame frame;
    while (!Stopped()) {
      if (endTrim >= 0 && source->Position() * 100 >= uint64_t(endTrim) * source->Size()) {
        return false;
      }
      if (!source->NextFrame(&frame)) return true;
      const uint8_t* wire = FrameBuffer::PlaceHeader(frame);
      if (!Send(wire, sizeof(StreamFrameHeader) + frame.header.length)) return false;
      ServeRequests(*source);
    }
    return false;
  }

  void ServeRequests(RecordSource& source) {
    bool seek = false;
    uint32_t percent = 0;
    {
      std::lock_guard<std::mutex> hold(server_.Lock());
      StreamSlot& stream = server_.Stream(slot_);
      seek = stream.seekPending;
      percent = stream.seekPercent;
      stream.seekPending = false;
    }
    if (seek) source.SeekPercent(percent);
    std::lock_guard<std::mutex> hold(server_.Lock());
    StreamSlot& stream = server_.Stream(slot_);
    if (stream.positionPending) {
      const uint64_t size = source.Size();
      stream.position = size ? uint32_t(source.Position() * 100 / size) : 0;
      stream.positionPending = false;
    }
  }

  // In play mode a client that stops reading is waited for, within kPlayStallTimeoutsMax; a
  // download ends at the first time-out.
  bool Send(const void* bytes, size_t count) {
    const char* at = static_cast<const char*>(bytes);
    int stalledTimeouts = 0;
    while (count > 0) {
      const int sent = send(socket_, at, int(count > 0x40000000 ? 0x40000000 : count), 0);
      if (sent > 0) {
        at += sent;
        count -= size_t(sent);
        stalledTimeouts = 0;
        continue;
      }
      if (sent == 0 || WSAGetLastError() != WSAEWOULDBLOCK) return false;
      if (WaitWritable(socket_, timeoutMs_, [this] { return Stopped(); })) continue;
      if (request_.download || Stopped() || ++stalledTimeouts >= kPlayStallTimeoutsMax) return false;
      Sleep(kPlayRetryPauseMs);
    }
    return true;
  }

  PlaybackServer& server_;
  const int slot_;
  const SOCKET socket_;
  const StreamOpenRequest& request_;
  uint32_t timeoutMs_ = 5000;
  bool headerSent_ = false;
  StreamFileHeader first_{};
};

}  // namespace

void RunStreamSender(PlaybackServer& server, int slot, SOCKET socket,
                     const StreamOpenRequest& request, const std::string& path) {
  StreamSender(server, slot, socket, request).Run(path);
}

}  // namespace replaydock
