/*
 * Gathers RTP payloads into one JPEG or H.264 frame, in a buffer that the caller owns and passes
 * to each Add. The JPEG side leaves room for a header, appends scan data behind it and fills the
 * room in at the marker. The H.264 side turns single units, fragments and aggregates into units
 * behind start codes. The marker bit ends a frame in both. After kFrame the caller must empty the
 * buffer, because a JPEG frame cannot begin on leftover bytes.
 */
#include "RtpFrameAssembly.h"

#include <cstring>

#include "JfifHeader.h"
#include "LogSink.h"

namespace tolvakit {

namespace {

constexpr int32_t kJpegMainHeader = 8;
constexpr int32_t kQuantHeader = 4;
constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};

// Reads the 24-bit big-endian offset in bytes 1 to 3: 00 00 05 78 gives 1400. Zero marks a frame's
// first packet, the one that carries the tables.
uint32_t FragmentOffset(const uint8_t* header) { return (header[1] << 16) | (header[2] << 8) | header[3]; }

}  // namespace

void CJpegAssembly::Reset() {
  std::memset(mainHeader_, 0, sizeof mainHeader_);
  std::memset(tables_, 0, sizeof tables_);
  haveTables_ = false;
}

AssemblyResult CJpegAssembly::Add(CLineBuffer& frame, const uint8_t* payload, int32_t length, bool marker) {
  if (length < kJpegMainHeader) {
    TK_LOG(kLogFailure, "rtp jpeg packet too short,len=%d", length);
    return AssemblyResult::kBroken;
  }
  const uint8_t* data = payload + kJpegMainHeader;
  int32_t dataLength = length - kJpegMainHeader;
  if (FragmentOffset(payload) == 0) {
    if (dataLength < kQuantHeader) {
      TK_LOG(kLogFailure, "rtp jpeg packet without its table header,len=%d", length);
      return AssemblyResult::kBroken;
    }
    // Bytes 2 and 3 of the table header hold the table length. A 1000-byte payload with 128 bytes
    // of tables leaves 1000 - 8 - 4 - 128 = 860 bytes of scan data.
    const int32_t tableLength = (data[2] << 8) | data[3];
    if (dataLength < kQuantHeader + tableLength) {
      TK_LOG(kLogFailure, "rtp jpeg tables past the packet,len=%d,tables=%d", length, tableLength);
      return AssemblyResult::kBroken;
    }
    if (tableLength == 128) {
      std::memcpy(tables_, data + kQuantHeader, 128);
      haveTables_ = true;
    } else {
      // Another length does not end the frame here: tables kept from an earlier frame still serve,
      // and without any Finish returns kBroken.
      TK_LOG(kLogFailure, "invalid QT len=%d", tableLength);
    }
    data += kQuantHeader + tableLength;
    dataLength -= kQuantHeader + tableLength;
    // Bytes left at this point mean that the previous frame got no marker packet or was not
    // emptied after kFrame.
    if (frame.Length() != 0) {
      TK_LOG(kLogBroken, "m_videoInbox has obsolete data");
      return AssemblyResult::kBroken;
    }
    // The room is taken before any scan data is written, so Finish can build the header in place
    // without moving the frame.
    if (frame.WriteNull(kJfifHeaderSize) != 0) {
      TK_LOG(kLogBroken, "m_videoInbox.WriteNull fail");
      return AssemblyResult::kBroken;
    }
  } else if (frame.Length() == 0) {
    // The stream began in the middle of a frame: wait for the next frame's first packet.
    return AssemblyResult::kDropped;
  }
  std::memcpy(mainHeader_, payload, kJpegMainHeader);
  if (dataLength > 0) {
    const int32_t written = frame.Write(data, dataLength);
    if (written != dataLength) {
      TK_LOG(kLogBroken, "m_videoInbox.Write fail,cplen=%d,ret=%d", dataLength, written);
      return AssemblyResult::kBroken;
    }
  }
  return marker ? Finish(frame) : AssemblyResult::kPending;
}

AssemblyResult CJpegAssembly::Finish(CLineBuffer& frame) {
  // The builder needs room for a whole header; the buffer's allocation has it even when the
  // frame itself is tiny.
  const int32_t room = frame.Capacity() - frame.Start();
  // Without tables the result is 0 and fails the test below. The header must fill exactly the room
  // reserved in Add, or the scan data would not start right behind it.
  const int32_t built = haveTables_ ? BuildJfifHeader(frame.Data(), room, Width(), Height(), tables_, 128,
                                                      mainHeader_[4])
                                    : 0;
  if (built != kJfifHeaderSize) {
    TK_LOG(kLogFailure, "fail CreateJpegHeader,ret=%d", built);
    return AssemblyResult::kBroken;
  }
  return AssemblyResult::kFrame;
}

void CH264Assembly::Reset() {
  fragmentOpen_ = false;
  dropping_ = false;
  skippedUnits_.Reset();
}

// Returns true without writing while a unit is being dropped, so callers go on parsing up to its
// marker. Only the write that overflows returns false, after emptying the frame.
bool CH264Assembly::Append(CLineBuffer& frame, const void* bytes, int32_t count) {
  if (dropping_) return true;
  if (count <= 0) return true;
  if (frame.Write(bytes, count) == count) return true;
  TK_LOG(kLogBroken, "m_videoInbox buf overflow,clear and reset rtp data");
  frame.Reset(0);
  dropping_ = true;
  return false;
}

bool CH264Assembly::AppendNal(CLineBuffer& frame, const uint8_t* nal, int32_t count) {
  return Append(frame, kStartCode, 4) && Append(frame, nal, count);
}

AssemblyResult CH264Assembly::Add(CLineBuffer& frame, const uint8_t* payload, int32_t length, bool marker,
                                  uint32_t nowMs) {
  if (length < 1) {
    TK_LOG(kLogFailure, "rtp h264 packet without its nal header");
    return AssemblyResult::kBroken;
  }
  AssemblyResult result = AssemblyResult::kPending;
  // The low five bits are the unit type: 0x65 gives 5, a single unit, and 0x7C gives 28, a
  // fragment.
  const int type = payload[0] & 0x1F;
  if (type >= 1 && type <= 23) {
    // A whole unit closes an open fragment, so late pieces of that fragment are dropped instead of
    // being joined to this unit.
    fragmentOpen_ = false;
    AppendNal(frame, payload, length);
  } else if (type == 28) {
    result = AddFragment(frame, payload, length);
  } else if (type == 24) {
    fragmentOpen_ = false;
    result = AddAggregate(frame, payload, length);
  } else {
    uint32_t count = 0;
    if (skippedUnits_.Count(nowMs, &count))
      TK_LOG(kLogFailure, "unsupported h264 nal type=%d,skip packet,count=%u", type, count);
    result = AssemblyResult::kDropped;
  }
  if (result == AssemblyResult::kBroken) return result;
  // An overflow in the helpers shows only in dropping_, so it overrides their pending result.
  if (!marker) return dropping_ ? AssemblyResult::kDropped : result;
  // The marker closes the access unit. Clearing dropping_ here lets the next unit start on an
  // empty buffer.
  fragmentOpen_ = false;
  if (dropping_) {
    dropping_ = false;
    frame.Reset(0);
    return AssemblyResult::kDropped;
  }
  // A marker on a skipped packet also gets here, so the units gathered before it are still handed
  // on.
  return frame.Length() > 0 ? AssemblyResult::kFrame : AssemblyResult::kDropped;
}

AssemblyResult CH264Assembly::AddFragment(CLineBuffer& frame, const uint8_t* payload, int32_t length) {
  if (length < 2) {
    TK_LOG(kLogFailure, "rtp h264 fragment without its fu header");
    return AssemblyResult::kBroken;
  }
  const bool start = payload[1] & 0x80;
  const bool end = payload[1] & 0x40;
  if (start) {
    // The unit's header is rebuilt from the top three bits of the first byte and the low five of
    // the second: 0x7C and 0x85 give 0x65.
    const uint8_t header = static_cast<uint8_t>((payload[0] & 0xE0) | (payload[1] & 0x1F));
    fragmentOpen_ = Append(frame, kStartCode, 4) && Append(frame, &header, 1);
  } else if (!fragmentOpen_) {
    return AssemblyResult::kDropped;  // the fragment's unit began before we joined
  }
  if (fragmentOpen_) Append(frame, payload + 2, length - 2);
  if (end) fragmentOpen_ = false;
  return AssemblyResult::kPending;
}

AssemblyResult CH264Assembly::AddAggregate(CLineBuffer& frame, const uint8_t* payload, int32_t length) {
  // Offset 1 skips the aggregate's own header. In a 10-byte payload, units of 3 and 2 bytes move
  // the offset through 1, 3, 6, 8 and 10.
  int32_t offset = 1;
  while (offset < length) {
    if (length - offset < 2) {
      TK_LOG(kLogFailure, "rtp h264 aggregate cut in a nal size");
      return AssemblyResult::kBroken;
    }
    const int32_t size = (payload[offset] << 8) | payload[offset + 1];
    offset += 2;
    // A wrong size also hides where the next unit begins, so the rest of the packet cannot be
    // used.
    if (size < 1 || size > length - offset) {
      TK_LOG(kLogFailure, "rtp h264 aggregate nal past its packet,size=%d", size);
      return AssemblyResult::kBroken;
    }
    AppendNal(frame, payload + offset, size);
    offset += size;
  }
  return AssemblyResult::kPending;
}

}  // namespace tolvakit
