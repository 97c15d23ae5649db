/*
 * Builds the byte strings of a media stream and keeps no state between calls. A JPEG picture goes
 * through SplitJpeg, whose parts JpegPayloads cuts into payloads, while the NAL units of an access
 * unit go straight to H264Payloads. InterleavedPacket then wraps one payload in its RTP header and
 * framing, with the sequence number, timestamp and marker chosen by the caller.
 */
#include "rtsp_camera/RtpPackets.h"

namespace fakes {

namespace {

uint16_t Be16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]));
}

void PutBe16(std::string& out, uint32_t value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

}  // namespace

std::string InterleavedPacket(int channel, const RtpHeader& header, const std::string& payload) {
  std::string packet;
  packet += '$';
  packet += static_cast<char>(channel);
  // The length counts the 12-byte RTP header but not the 4 framing bytes: a 320-byte payload gives
  // 332, sent as 01 4C. The field has 16 bits, so a payload may have at most 65523 bytes.
  PutBe16(packet, static_cast<uint32_t>(payload.size() + 12));
  packet += static_cast<char>(0x80);
  packet += static_cast<char>((header.marker ? 0x80 : 0) | (header.payloadType & 0x7F));
  PutBe16(packet, header.sequence);
  for (int shift = 24; shift >= 0; shift -= 8) packet += static_cast<char>((header.timestamp >> shift) & 0xFF);
  packet.append("\x12\x34\x56\x78", 4);  // SSRC
  return packet + payload;
}

bool SplitJpeg(const std::string& jpeg, JpegParts* parts) {
  *parts = JpegParts{};
  std::string luma, chroma;
  size_t at = 2;
  if (jpeg.size() < 4 || Be16(jpeg, 0) != 0xFFD8) return false;
  while (at + 4 <= jpeg.size()) {
    if (static_cast<uint8_t>(jpeg[at]) != 0xFF) return false;
    const uint8_t marker = static_cast<uint8_t>(jpeg[at + 1]);
    const size_t length = Be16(jpeg, at + 2);
    const size_t body = at + 4;
    if (body + length - 2 > jpeg.size()) return false;
    if (marker == 0xDB) {
      // One segment may hold several tables, each an identifier byte followed by 64 values, hence
      // the step of 65.
      for (size_t table = body; table + 65 <= body + length - 2; table += 65) {
        if ((jpeg[table] & 0xF0) != 0) return false;  // 16-bit tables
        ((jpeg[table] & 0x0F) == 0 ? luma : chroma) = jpeg.substr(table + 1, 64);
      }
    } else if (marker == 0xC0) {
      parts->height = Be16(jpeg, body + 1);
      parts->width = Be16(jpeg, body + 3);
      if (jpeg[body + 5] != 3 || static_cast<uint8_t>(jpeg[body + 7]) != 0x22) return false;
    } else if (marker == 0xDD || (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC)) {
      return false;  // restart markers or another coding process
    } else if (marker == 0xDA) {
      parts->scan = jpeg.substr(body + length - 2);
      parts->tables = luma + chroma;
      // Each table is either empty or 64 bytes here, so 128 proves that both were found before the
      // scan.
      return parts->tables.size() == 128 && parts->width > 0 && parts->height > 0;
    }
    at = body + length - 2;
  }
  return false;
}

std::vector<std::string> JpegPayloads(const JpegParts& parts, size_t maxData) {
  std::vector<std::string> payloads;
  // The offset in the header tells the receiver where the data belongs: 3000 bytes of scan with
  // maxData 1400 give packets at 0, 1400 and 2800, the last with 200 bytes.
  for (size_t offset = 0; offset < parts.scan.size(); offset += maxData) {
    std::string payload;
    payload += '\0';  // type-specific
    payload += static_cast<char>((offset >> 16) & 0xFF);
    PutBe16(payload, static_cast<uint32_t>(offset & 0xFFFF));
    payload += '\x01';  // type 1: 4:2:0
    payload += '\xFF';  // Q 255: the tables travel in-band
    // Sizes travel in units of 8 pixels: 640x480 becomes 80 and 60.
    payload += static_cast<char>(parts.width / 8);
    payload += static_cast<char>(parts.height / 8);
    if (offset == 0) {
      payload.append("\0\0", 2);
      PutBe16(payload, 128);
      payload += parts.tables;
    }
    payload += parts.scan.substr(offset, maxData);
    payloads.push_back(payload);
  }
  return payloads;
}

std::vector<std::string> H264Payloads(const std::vector<std::string>& nals, size_t maxPayload, bool aggregate) {
  std::vector<std::string> payloads;
  size_t next = 0;
  if (aggregate) {
    std::string stap(1, '\x18');  // type 24
    while (next < nals.size() && nals[next].size() < 64) {
      PutBe16(stap, static_cast<uint32_t>(nals[next].size()));
      stap += nals[next];
      stap[0] = static_cast<char>(stap[0] | (nals[next][0] & 0x60));
      ++next;
    }
    if (stap.size() > 1) payloads.push_back(stap);
  }
  for (; next < nals.size(); ++next) {
    const std::string& nal = nals[next];
    if (nal.size() <= maxPayload) {
      payloads.push_back(nal);
      continue;
    }
    const char indicator = static_cast<char>((nal[0] & 0xE0) | 28);
    const char type = static_cast<char>(nal[0] & 0x1F);
    // The NAL header byte is not sent; indicator and type carry its bits, so the data starts at
    // offset 1. With maxPayload 1400, a 3000-byte unit is cut at 1, 1399 and 2797 into 1398, 1398
    // and 203 bytes.
    for (size_t offset = 1; offset < nal.size(); offset += maxPayload - 2) {
      std::string fragment(1, indicator);
      const bool first = offset == 1;
      const bool last = offset + (maxPayload - 2) >= nal.size();
      fragment += static_cast<char>((first ? 0x80 : 0) | (last ? 0x40 : 0) | type);
      fragment += nal.substr(offset, maxPayload - 2);
      payloads.push_back(fragment);
    }
  }
  return payloads;
}

std::string AnnexB(const std::vector<std::string>& nals) {
  std::string unit;
  // The explicit length 4 is needed because the literal starts with a zero byte and would
  // otherwise give an empty string.
  for (const std::string& nal : nals) unit += std::string("\0\0\0\1", 4) + nal;
  return unit;
}

}  // namespace fakes
