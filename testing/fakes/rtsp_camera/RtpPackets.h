#pragma once
// The media of the fake RTSP camera as interleaved RTP packets on the RTSP connection:
// JPEG pictures per RFC 2435 (type 1, Q 255, the tables in the first packet), H.264 access
// units as single NAL units, FU-A fragments and STAP-A aggregates, and mu-law sound.
#include <cstdint>
#include <string>
#include <vector>

namespace fakes {

struct RtpHeader {
  int payloadType = 26;
  uint16_t sequence = 0;
  uint32_t timestamp = 0;
  bool marker = false;
};

// '$', channel, 16-bit length, then the RTP header and payload.
std::string InterleavedPacket(int channel, const RtpHeader& header, const std::string& payload);

// The parts of a baseline JFIF picture an RTP/JPEG sender takes apart.
struct JpegParts {
  int width = 0;
  int height = 0;
  std::string tables;  // 128 bytes: luma and chroma quantisation tables, zig-zag order
  std::string scan;    // the entropy-coded data after SOS, EOI included
};
// False when the picture is not a baseline 4:2:0 JPEG with two 8-bit tables.
bool SplitJpeg(const std::string& jpeg, JpegParts* parts);

// The RTP/JPEG payloads of one picture, scan data cut to at most maxData bytes a packet.
std::vector<std::string> JpegPayloads(const JpegParts& parts, size_t maxData);

// The RTP payloads of an access unit: NAL units without start codes. Units up to maxPayload
// go as single NAL packets, bigger ones as FU-A fragments; with aggregate, the small units in
// front (parameter sets) travel together in one STAP-A packet.
std::vector<std::string> H264Payloads(const std::vector<std::string>& nals, size_t maxPayload, bool aggregate);

// What the SDK hands on for an access unit: each NAL unit behind 00 00 00 01.
std::string AnnexB(const std::vector<std::string>& nals);

}  // namespace fakes
