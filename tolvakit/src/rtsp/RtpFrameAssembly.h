#pragma once
// Reassembly of one video frame from the RTP payloads of an interleaved stream, into a buffer
// the protocol owns and hands on in one piece when the frame is whole.
#include <cstdint>

#include "LineBuffer.h"
#include "NoticeCounter.h"

namespace tolvakit {

enum class AssemblyResult {
  kPending,  // taken; the frame is not whole yet
  kFrame,    // the buffer holds one whole frame: hand it on, then empty the buffer
  kDropped,  // not taken (no frame under way, or a frame too large for the buffer)
  kBroken,   // the stream is broken: the session ends
};

// RFC 2435 JPEG: the scan data of every packet behind room for the JFIF header, which the
// frame's last packet fills in from the first packet's quantization tables.
class CJpegAssembly {
 public:
  void Reset();
  AssemblyResult Add(CLineBuffer& frame, const uint8_t* payload, int32_t length, bool marker);
  int32_t Width() const { return mainHeader_[6] * 8; }
  int32_t Height() const { return mainHeader_[7] * 8; }

 private:
  AssemblyResult Finish(CLineBuffer& frame);

  uint8_t mainHeader_[8] = {};
  uint8_t tables_[128] = {};
  bool haveTables_ = false;
};

// H.264 (RFC 6184, non-interleaved mode): single NAL units, FU-A fragments and STAP-A
// aggregates become one access unit of NAL units with 00 00 00 01 start codes.
class CH264Assembly {
 public:
  void Reset();
  // nowMs: the time of the read the packet came in, for the notice of skipped units.
  AssemblyResult Add(CLineBuffer& frame, const uint8_t* payload, int32_t length, bool marker, uint32_t nowMs);

 private:
  bool Append(CLineBuffer& frame, const void* bytes, int32_t count);
  bool AppendNal(CLineBuffer& frame, const uint8_t* nal, int32_t count);
  AssemblyResult AddFragment(CLineBuffer& frame, const uint8_t* payload, int32_t length);
  AssemblyResult AddAggregate(CLineBuffer& frame, const uint8_t* payload, int32_t length);

  bool fragmentOpen_ = false;  // an FU-A started and has not ended
  bool dropping_ = false;      // the unit outgrew the buffer: skip to its marker
  CNoticeCounter skippedUnits_;
};

}  // namespace tolvakit
