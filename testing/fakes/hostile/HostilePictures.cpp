#include "hostile/HostilePictures.h"

#include <cstdint>
#include <vector>

#include "support/JpegCodec.h"

namespace fakes {

namespace {

// Entropy-coded bits, most significant first, with a zero byte stuffed after every 0xFF and
// the last byte padded with ones.
class BitWriter {
 public:
  void Put(uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      byte_ = static_cast<uint8_t>((byte_ << 1) | ((value >> bit) & 1));
      if (++filled_ == 8) Emit();
    }
  }
  std::string Finish() {
    while (filled_ != 0) Put(1, 1);
    return std::move(out_);
  }

 private:
  void Emit() {
    out_.push_back(static_cast<char>(byte_));
    if (byte_ == 0xFF) out_.push_back('\0');
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  uint8_t byte_ = 0;
  int filled_ = 0;
};

void PutU16(std::string& out, int value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

void PutSegment(std::string& out, uint8_t marker, const std::string& body) {
  out.push_back('\xFF');
  out.push_back(static_cast<char>(marker));
  PutU16(out, static_cast<int>(body.size()) + 2);
  out += body;
}

// A Huffman table with a single symbol, coded as the one bit 0.
std::string OneSymbolTable(uint8_t classAndId, uint8_t symbol) {
  std::string table(1, static_cast<char>(classAndId));
  table.push_back('\x01');
  table.append(15, '\0');
  table.push_back(static_cast<char>(symbol));
  return table;
}

std::string ScanHeader(uint8_t first, uint8_t last) {
  // One component (1), tables 0 and 0, spectral selection first..last, no approximation.
  return std::string{'\x01', '\x01', '\x00', static_cast<char>(first), static_cast<char>(last), '\x00'};
}

constexpr uint8_t kSof2 = 0xC2, kDht = 0xC4, kSos = 0xDA, kDqt = 0xDB;
constexpr uint8_t kEndOfBand14 = 0xE0;  // a run of 2^14 blocks plus 14 bits more
constexpr int kBlocksPerRun = 1 << 14;

}  // namespace

std::string ManyScanPicture(int width, int height, int acScans) {
  const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
  std::string jpeg = "\xFF\xD8";
  PutSegment(jpeg, kDqt, std::string(1, '\0') + std::string(64, '\x01'));
  std::string frame{'\x08'};
  PutU16(frame, height);
  PutU16(frame, width);
  frame += std::string{'\x01', '\x01', '\x11', '\x00'};
  PutSegment(jpeg, kSof2, frame);
  PutSegment(jpeg, kDht, OneSymbolTable(0x00, 0x00) + OneSymbolTable(0x10, kEndOfBand14));

  // DC: every block's difference is of size 0.
  PutSegment(jpeg, kSos, ScanHeader(0, 0));
  BitWriter dc;
  for (int i = 0; i < blocks; ++i) dc.Put(0, 1);
  jpeg += dc.Finish();

  BitWriter runs;
  for (int covered = 0; covered < blocks; covered += kBlocksPerRun) runs.Put(0, 1 + 14);
  const std::string acData = runs.Finish();
  for (int scan = 0; scan < acScans; ++scan) {
    PutSegment(jpeg, kSos, ScanHeader(1, 63));
    jpeg += acData;
  }
  jpeg += "\xFF\xD9";
  return jpeg;
}

std::string HeaderOnlyPicture(int width, int height, size_t keep) {
  // A small noisy picture carries real coded data; its frame header then claims the size.
  testing_support::RgbPicture picture;
  picture.width = 64;
  picture.height = 64;
  picture.rgb.resize(64 * 64 * 3);
  uint32_t noise = 12345;
  for (uint8_t& value : picture.rgb) {
    noise = noise * 1103515245u + 12345u;
    value = static_cast<uint8_t>(noise >> 24);
  }
  const std::vector<uint8_t> encoded = testing_support::EncodeJpeg(picture, 90);
  std::string jpeg(encoded.begin(), encoded.end());
  for (size_t at = 2; at + 9 < jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF;) {
    if (static_cast<uint8_t>(jpeg[at + 1]) == 0xC0) {
      jpeg[at + 5] = static_cast<char>(height >> 8);
      jpeg[at + 6] = static_cast<char>(height & 0xFF);
      jpeg[at + 7] = static_cast<char>(width >> 8);
      jpeg[at + 8] = static_cast<char>(width & 0xFF);
      break;
    }
    at += 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
  }
  return jpeg.substr(0, keep);
}

}  // namespace fakes
