// A logged-in client's control connection: device and record queries, seek and position.
#include <new>
#include <vector>

#include "Connection.h"
#include "ControlRequest.h"
#include "DeviceName.h"
#include "RecordStore.h"
#include "SocketIo.h"
#include "Win32FolderLister.h"

namespace replaydock {

namespace {

// AnswerPosition counts one poll interval for each sleep and gives up when the count reaches
// kPositionWaitMs. A sleep may last longer than asked, so the real wait can exceed 10 s.
constexpr DWORD kPositionPollMs = 1;
constexpr int kPositionWaitMs = 10000;

// Takes one request at a time on the connection's own thread, so replies go out in request order
// and a position wait holds back the requests behind it. Streams are steered only through fields
// of their slots, under the server's lock.
class ControlSession {
 public:
  ControlSession(PlaybackServer& server, int slot, SOCKET socket, uint32_t peer,
                 std::string pending)
      : server_(server), slot_(slot), socket_(socket), peer_(peer),
        reader_(socket, std::move(pending), [this] { return Closed(); }), store_(lister_) {}

  void Run() {
    while (!Closed() && Serve()) {
    }
  }

 private:
  // Takes the server's lock, which is not recursive: code that already holds it must read the
  // slot's closed flag directly, as AnswerPosition does.
  bool Closed() {
    std::lock_guard<std::mutex> hold(server_.Lock());
    return server_.Control(slot_).closed;
  }

  // One request; false when the session ends.
  bool Serve() {
    // Read anew for each request, so a changed timeout takes effect at the next one.
    const uint32_t timeoutMs = server_.TimeoutMs();
    PlaybackPacketHeader header;
    // The idle limit covers only the wait for a request to begin; the header and the payload are
    // then each read under the connect timeout.
    if (!reader_.WaitForData(PB_SESSION_IDLE_MS)) return false;
    if (!reader_.ReadExactly(&header, sizeof(header), timeoutMs)) return false;
    const int64_t length = ControlPayloadLength(header);
    // Checked before the conversion to size_t below, where a negative length would turn into a
    // huge allocation.
    if (length < 0) return false;
    std::string payload(size_t(length), '\0');
    if (length > 0 && !reader_.ReadExactly(&payload[0], payload.size(), timeoutMs)) return false;
    const ControlRequest request = DecodeControlRequest(header, payload);
    using Kind = ControlRequest::Kind;
    switch (request.kind) {
      case Kind::kDeviceList:
        return SendDeviceList(header);
      case Kind::kRecordQuery:
        return SendRecordList(header, request.query);
      case Kind::kBadRecordQuery:
        // The refusal repeats the request's own length in its header although no entries follow
        // it.
        return SendReply(header, PB_ERR_BAD_ARG, header.length, "");
      case Kind::kSeek:
        PostSeek(request);
        return true;
      case Kind::kPosition:
        return AnswerPosition(request);
      case Kind::kIgnored:
        return true;
    }
    return true;
  }

  // The header comes by value: the reply is the request's header with only status and length
  // changed. The length is passed apart from the entries because some refusals give one without
  // sending any. Header and entries are joined first, so a failed allocation strikes before a byte
  // is sent.
  bool SendReply(PlaybackPacketHeader header, uint32_t status, uint32_t length,
                 const std::string& entries) {
    header.argument = status;
    header.length = length;
    std::string reply(reinterpret_cast<const char*>(&header), sizeof(header));
    reply += entries;
    return SendAll(socket_, reply.data(), reply.size(), server_.TimeoutMs());
  }

  bool SendDeviceList(const PlaybackPacketHeader& header) {
    // A copy taken under the lock, which is free again before the application's function runs.
    const ServerCallbacks callbacks = server_.Callbacks();
    std::vector<PlaybackDeviceEntry> devices;
    try {
      if (callbacks.deviceList) {
        devices.assign(PB_DEVICE_ENTRIES_MAX, PlaybackDeviceEntry{});
        int count = 0;
        // The buffer's size is given in bytes, but the count that comes back is in entries.
        callbacks.deviceList(server_.Handle(), devices.data(),
                             int(devices.size() * sizeof(PlaybackDeviceEntry)), &count,
                             callbacks.deviceListUser);
        // A count outside the buffer ends the session without a reply; SendRecordList answers the
        // same case with PB_ERR_BAD_ARG.
        if (count < 0 || count > PB_DEVICE_ENTRIES_MAX) return false;
        devices.resize(size_t(count));
      } else {
        devices = store_.ScanDevices();
      }
      const std::string entries(reinterpret_cast<const char*>(devices.data()),
                                devices.size() * sizeof(PlaybackDeviceEntry));
      return SendReply(header, PB_OK, uint32_t(entries.size()), entries);
    } catch (const std::bad_alloc&) {
      return SendReply(header, PB_ERR_NO_MEMORY, 0, "");
    }
  }

  bool SendRecordList(const PlaybackPacketHeader& header, const RecordQuery& query) {
    const ServerCallbacks callbacks = server_.Callbacks();
    std::vector<RecordFileEntry> files;
    try {
      if (callbacks.recordQuery) {
        files.assign(PB_RECORD_ENTRIES_MAX, RecordFileEntry{});
        // The callback takes a pointer it may write through, so it gets its own copy of the query.
        RecordQuery copy = query;
        int count = 0;
        callbacks.recordQuery(server_.Handle(), &copy, files.data(),
                              int(files.size() * sizeof(RecordFileEntry)), &count,
                              callbacks.recordQueryUser);
        if (count < 0 || count > PB_RECORD_ENTRIES_MAX) {
          return SendReply(header, PB_ERR_BAD_ARG, header.length, "");
        }
        files.resize(size_t(count));
      } else {
        // Only the built-in scan insists on a device name; the application's callback gets the
        // query as it came.
        if (query.deviceName[0] == '\0') return SendReply(header, PB_ERR_BAD_ARG, header.length, "");
        files = store_.ScanRecords(query).files;
      }
      // What a reply lists may be played by name afterwards.
      for (const RecordFileEntry& file : files) {
        // Done before the reply leaves, so the paths are already listed when the client reads
        // them.
        server_.Listed().Add(FieldText(file.path, sizeof(file.path)));
      }
      const std::string entries(reinterpret_cast<const char*>(files.data()),
                                files.size() * sizeof(RecordFileEntry));
      return SendReply(header, PB_OK, uint32_t(entries.size()), entries);
    } catch (const std::bad_alloc&) {
      return SendReply(header, PB_ERR_NO_MEMORY, header.length, "");
    }
  }

  // A stream answers seek and position requests only from the address that opened it.
  StreamSlot* SteerableLocked(uint32_t streamId) {
    // The caller holds the server's lock for as long as it uses the returned slot. Stream() does
    // not check its index, so streamId must be below kStreamSlots by now.
    StreamSlot& stream = server_.Stream(int(streamId));
    if (stream.socket == INVALID_SOCKET || stream.stopped || stream.peer != peer_) return nullptr;
    return &stream;
  }

  // Leaves the seek in the slot for the stream's sender and sends no reply, even when the stream
  // cannot be steered. A later seek replaces one not yet taken: 20 and then 70 leaves 70.
  void PostSeek(const ControlRequest& request) {
    std::lock_guard<std::mutex> hold(server_.Lock());
    StreamSlot* stream = SteerableLocked(request.streamId);
    if (!stream) return;
    stream->seekPending = true;
    stream->seekPercent = request.percent;
  }

  bool AnswerPosition(const ControlRequest& request) {
    {
      std::lock_guard<std::mutex> hold(server_.Lock());
      StreamSlot* stream = SteerableLocked(request.streamId);
      // No reply goes out for a stream this client may not steer, but the session goes on.
      if (!stream) return true;
      stream->positionPending = true;
    }
    // The sender answers after its next frame; a stream that stalls gets the last position.
    uint32_t position = 0;
    for (int waited = 0;; waited += int(kPositionPollMs)) {
      // Sleeps before taking the lock, so the sender can get at the slot between two looks. With 1
      // ms steps the last look is the one where waited is 10000.
      Sleep(kPositionPollMs);
      std::lock_guard<std::mutex> hold(server_.Lock());
      StreamSlot& stream = server_.Stream(int(request.streamId));
      const bool served = !stream.positionPending || stream.stopped;
      if (served || waited >= kPositionWaitMs || server_.Control(slot_).closed) {
        // Also withdraws a request that was given up, so it does not stay in the slot after its
        // reply has gone.
        stream.positionPending = false;
        position = stream.position;
        break;
      }
    }
    PlaybackPacketHeader reply = request.header;
    reply.argument = PB_OK;
    // The percent travels in argument2, since argument holds the status as in the other replies.
    reply.argument2 = position;
    reply.length = 0;
    return SendAll(socket_, &reply, sizeof(reply), server_.TimeoutMs());
  }

  PlaybackServer& server_;
  const int slot_;
  const SOCKET socket_;
  const uint32_t peer_;
  SocketReader reader_;
  // Must stay declared before store_, which is built on it: members are initialised in this order.
  Win32FolderLister lister_;
  RecordStore store_;
};

}  // namespace

// Runs on the caller's thread and returns when the session ends. It neither frees the slot nor
// closes the socket; both are left to the caller.
void RunControlSession(PlaybackServer& server, int slot, SOCKET socket, uint32_t peer,
                       std::string pending) {
  ControlSession(server, slot, socket, peer, std::move(pending)).Run();
}

}  // namespace replaydock
