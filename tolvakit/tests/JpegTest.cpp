/*
 * Checks JPEG decoding, lossless mirroring, encoding and the building of a header for a bare scan,
 * with a synthetic picture of four coloured quadrants. The picture starts as top-down RGB, is
 * compressed, and comes back from the decoder as bottom-up BGR, which is sampled in the middle of
 * each quadrant. JPEG is lossy, so samples are compared with a tolerance, while a flip or a wrong
 * row order shows as swapped colours. The header tests compare bytes at fixed offsets instead, and
 * the last one joins a built header to a real scan and expects identical pixels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "JPG.h"
#include "JfifHeader.h"
#include "JpgDecEx.h"
#include "JpgDecoder.h"
#include "support/JpegCodec.h"

using namespace tolvakit;
using testing_support::RgbPicture;

namespace {

struct Colour {
  int r, g, b;
};
const Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// Red top left, green top right, blue bottom left, white bottom right.
RgbPicture Quadrants(int width, int height) {
  RgbPicture picture;
  picture.width = width;
  picture.height = height;
  // Widened to size_t before multiplying, so the product is not computed in int. Rows are packed
  // without padding: 640 x 480 takes 921600 bytes.
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The halves are integer divisions, so with an odd size the extra column goes to the right
      // and the extra row to the bottom.
      const Colour c = y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kWhite);
      uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
    }
  return picture;
}

// The SDK's picture layout: blue, green, red, bottom row first.
std::vector<uint8_t> BottomUpBgr(const RgbPicture& picture) {
  std::vector<uint8_t> bgr(picture.rgb.size());
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.Pixel(x, y);
      // Row y lands in row height - 1 - y: with 160 x 120, the top row starts at byte 119 * 160 *
      // 3 = 57120 and the bottom row at 0.
      uint8_t* q = &bgr[(static_cast<size_t>(picture.height - 1 - y) * picture.width + x) * 3];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  return bgr;
}

// Colour at (x, y counted from the top) of a bottom-up BGR picture.
Colour At(const uint8_t* bgr, int width, int height, int x, int y) {
  // The inverse of the mapping in BottomUpBgr, for rows without padding. Nothing is checked here,
  // so the caller must know that the buffer holds width * height * 3 bytes.
  const uint8_t* p = bgr + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
  return {p[2], p[1], p[0]};
}

::testing::AssertionResult Near(const Colour& actual, const Colour& wanted) {
  // Forty steps per channel absorb the compression loss. Any two of the quadrant colours differ by
  // 255 in at least one channel, so the tolerance cannot confuse them.
  if (std::abs(actual.r - wanted.r) <= 40 && std::abs(actual.g - wanted.g) <= 40 && std::abs(actual.b - wanted.b) <= 40)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual.r << "," << actual.g << "," << actual.b << " wanted "
                                       << wanted.r << "," << wanted.g << "," << wanted.b;
}

// The quadrant colours, in the order top left, top right, bottom left, bottom right.
void ExpectQuadrants(const CLineBuffer& picture, int width, int height, const Colour (&order)[4]) {
  // Guards the reads below. A failed ASSERT leaves this helper but not the test that called it, so
  // the caller carries on with its next statement.
  ASSERT_EQ(picture.Length(), width * height * 3);
  // Quarter points are the quadrant centres, far from the edges where subsampled chroma blends
  // neighbours. For 320 x 240 they are x 80 and 240, y 60 and 180; i % 2 picks the column and i /
  // 2 the row.
  const int qx[2] = {width / 4, width * 3 / 4}, qy[2] = {height / 4, height * 3 / 4};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Near(At(picture.Data(), width, height, qx[i % 2], qy[i / 2]), order[i])) << "quadrant " << i;
}

std::vector<uint8_t> GreyJpeg(int width, int height) {
  testing_support::JpegOptions grey;
  grey.grey = true;
  return testing_support::EncodeJpeg(Quadrants(width, height), grey);
}

// A JPEG with a comment segment right after its start marker.
std::vector<uint8_t> WithComment(std::vector<uint8_t> jpeg, const std::string& text) {
  // The big-endian segment length counts its own two bytes but not the marker: "camera 7" has 8
  // characters, so the length is 10. The text may hold at most 65533 bytes.
  std::vector<uint8_t> segment = {0xFF, 0xFE, static_cast<uint8_t>((text.size() + 2) >> 8),
                                  static_cast<uint8_t>(text.size() + 2)};
  segment.insert(segment.end(), text.begin(), text.end());
  // The start marker takes two bytes, so everything behind it moves back unchanged.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

TEST(JpgDecoder, DecodesUprightIntoTheFullArea) {
  const std::vector<uint8_t> jpeg = testing_support::EncodeJpeg(Quadrants(640, 480), 90);
  CJpgDecoder decoder;
  int32_t width = 640, height = 480;
  ASSERT_EQ(decoder.Decode(&width, &height, jpeg.data(), static_cast<int32_t>(jpeg.size())), 0);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(decoder.GetOutbox().Length(), 921600);
  ExpectQuadrants(decoder.GetOutbox(), 640, 480, {kRed, kGreen, kBlue, kWhite});
}

TEST(JpgDecoder, ReportsTheSizeTheJpegHas) {
  const std::vector<uint8_t> jpeg = testing_support::EncodeJpeg(Quadrants(320, 240), 90);
  CJpgDecoder decoder;
  // The announced size differs from the picture's on purpose: both values are inputs and outputs,
  // and must come back as 320 and 240.
  int32_t width = 640, height = 480;
  ASSERT_EQ(decoder.Decode(&width, &height, jpeg.data(), static_cast<int32_t>(jpeg.size())), 0);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  ExpectQuadrants(decoder.GetOutbox(), 320, 240, {kRed, kGreen, kBlue, kWhite});
}

TEST(JpgDecoder, RefusesWhatItCannotShow) {
  const std::vector<uint8_t> small = testing_support::EncodeJpeg(Quadrants(64, 48), 80);
  const std::vector<uint8_t> large = testing_support::EncodeJpeg(Quadrants(1280, 720), 50);
  const std::vector<uint8_t> grey = GreyJpeg(64, 48);
  // One byte more than 1 MiB (1048576). A valid JPEG sits at the front, so the length is what has
  // to cause the refusal, not the content.
  std::vector<uint8_t> huge(1048577, 0);
  std::memcpy(huge.data(), small.data(), small.size());
  struct Case {
    const char* what;
    const std::vector<uint8_t>* jpeg;
    int32_t width, height;
  };
  const Case cases[] = {
      {"announced width 0", &small, 0, 48},      {"announced height 2049", &small, 64, 2049},
      {"above 640 x 480", &large, 1280, 720},    {"grey scale", &grey, 64, 48},
      {"more than 1 MiB", &huge, 64, 48},        {"no JPEG", nullptr, 64, 48},
  };
  CJpgDecoder decoder;
  for (const Case& c : cases) {
    int32_t width = 64, height = 48;
    // A good decode comes before each refusal, which also shows that the refusal before it left
    // the decoder usable.
    ASSERT_EQ(decoder.Decode(&width, &height, small.data(), static_cast<int32_t>(small.size())), 0) << c.what;
    width = c.width;
    height = c.height;
    const uint8_t* data = c.jpeg ? c.jpeg->data() : nullptr;
    // The null case passes a plausible length, so the missing pointer is tested and not an empty
    // input.
    const int32_t length = c.jpeg ? static_cast<int32_t>(c.jpeg->size()) : 100;
    EXPECT_EQ(decoder.Decode(&width, &height, data, length), -1) << c.what;
  }
  // A failed decode that got as far as the picture leaves it empty.
  int32_t width = 1280, height = 720;
  EXPECT_EQ(decoder.Decode(&width, &height, large.data(), static_cast<int32_t>(large.size())), -1);
  EXPECT_EQ(decoder.GetOutbox().Length(), 0);
}

TEST(JpgDecoder, ATruncatedFrameStillDecodes) {
  const std::vector<uint8_t> jpeg = testing_support::EncodeJpeg(Quadrants(320, 240), 90);
  CJpgDecoder decoder;
  // Two cuts: one loses about 40 percent of the data, the other just the two-byte end marker.
  for (size_t kept : {jpeg.size() * 6 / 10, jpeg.size() - 2}) {
    int32_t width = 320, height = 240;
    EXPECT_EQ(decoder.Decode(&width, &height, jpeg.data(), static_cast<int32_t>(kept)), 0) << kept;
    EXPECT_EQ(decoder.GetOutbox().Length(), 320 * 240 * 3);
    // The top rows made it in.
    EXPECT_TRUE(Near(At(decoder.GetOutbox().Data(), 320, 240, 80, 20), kRed));
  }
}

TEST(JpgDecoder, MirrorsLosslesslyBeforeDecoding) {
  // Both sides are multiples of 16 (20 and 15 coding units), so the picture can be flipped in
  // either direction without a partial unit.
  const std::vector<uint8_t> jpeg = testing_support::EncodeJpeg(Quadrants(320, 240), 90);
  struct Case {
    int horizontal, vertical;
    Colour order[4];
  };
  // A horizontal flip swaps the colours within each row, a vertical one swaps the rows. The
  // unflipped case comes last, to show that mirroring can be switched off again on the same
  // decoder.
  const Case cases[] = {
      {1, 0, {kGreen, kRed, kWhite, kBlue}},
      {0, 1, {kBlue, kWhite, kRed, kGreen}},
      {1, 1, {kWhite, kBlue, kGreen, kRed}},  // both: turned by 180 degrees
      {0, 0, {kRed, kGreen, kBlue, kWhite}},
  };
  CJpgDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "h " << c.horizontal << " v " << c.vertical);
    decoder.SetMirror(c.horizontal, c.vertical);
    int32_t width = 320, height = 240;
    ASSERT_EQ(decoder.Decode(&width, &height, jpeg.data(), static_cast<int32_t>(jpeg.size())), 0);
    ExpectQuadrants(decoder.GetOutbox(), 320, 240, c.order);
  }
}

TEST(JpgDecEx, MirrorKeepsMarkersAndRefusesPartialBlocks) {
  const std::vector<uint8_t> jpeg = WithComment(testing_support::EncodeJpeg(Quadrants(320, 240), 90), "camera 7");
  std::vector<uint8_t> out(600000);
  for (int h = 0; h <= 1; ++h)
    for (int v = 0; v <= 1; ++v) {
      if (!h && !v) continue;
      // Goes in as the room in the output and comes back as the bytes produced, so it must be set
      // again before each call.
      int32_t size = static_cast<int32_t>(out.size());
      const int32_t produced = CJpgDecEx::Mirror(jpeg.data(), static_cast<int32_t>(jpeg.size()), out.data(), &size, h, v);
      ASSERT_GT(produced, 0);
      EXPECT_EQ(size, produced);
      // Built from a range, not as a C string, because JPEG data contains zero bytes that would
      // end the search early.
      const std::string bytes(out.begin(), out.begin() + produced);
      EXPECT_NE(bytes.find("camera 7"), std::string::npos);
      EXPECT_NE(bytes.find("JFIF"), std::string::npos);
    }
  int32_t size = static_cast<int32_t>(out.size());
  // No flip requested gives 0, which sets it apart from a failure (-1) and from a produced length
  // (above 0).
  EXPECT_EQ(CJpgDecEx::Mirror(jpeg.data(), static_cast<int32_t>(jpeg.size()), out.data(), &size, 0, 0), 0);

  // 4:2:0 coding units are 16 pixels wide: a 328-pixel row cannot be flipped whole.
  const std::vector<uint8_t> odd = testing_support::EncodeJpeg(Quadrants(328, 240), 90);
  size = static_cast<int32_t>(out.size());
  EXPECT_EQ(CJpgDecEx::Mirror(odd.data(), static_cast<int32_t>(odd.size()), out.data(), &size, 1, 0), -1);
  // With mirroring set, the decoder must fail as well, rather than return the picture unflipped.
  CJpgDecoder decoder;
  decoder.SetMirror(1, 0);
  int32_t width = 328, height = 240;
  EXPECT_EQ(decoder.Decode(&width, &height, odd.data(), static_cast<int32_t>(odd.size())), -1);
  // Garbage is a library error, not a crash.
  size = static_cast<int32_t>(out.size());
  const std::string junk(500, 'j');
  EXPECT_EQ(CJpgDecEx::Mirror(reinterpret_cast<const uint8_t*>(junk.data()), 500, out.data(), &size, 1, 1), -1);
}

TEST(JPG, EncodesUprightAtTheSameSize) {
  const RgbPicture source = Quadrants(160, 120);
  const std::vector<uint8_t> bgr = BottomUpBgr(source);
  CJPG encoder;
  for (int round = 0; round < 2; ++round) {  // the compressor is used again
    ASSERT_EQ(encoder.Encode(bgr.data(), static_cast<int32_t>(bgr.size()), 160, 120, 85), 0);
    const CLineBuffer& jpeg = encoder.Outbox();
    ASSERT_GT(jpeg.Length(), 100);
    // Checked first with the test codec: if encoder and decoder both had the rows upside down, the
    // round trip below would cancel the error out.
    const RgbPicture back = testing_support::DecodeJpeg(jpeg.Data(), static_cast<size_t>(jpeg.Length()));
    ASSERT_EQ(back.width, 160);
    ASSERT_EQ(back.height, 120);
    const uint8_t* topLeft = back.Pixel(40, 30);
    EXPECT_TRUE(Near({topLeft[0], topLeft[1], topLeft[2]}, kRed));

    CJpgDecoder decoder;
    int32_t width = 160, height = 120;
    ASSERT_EQ(decoder.Decode(&width, &height, jpeg.Data(), jpeg.Length()), 0);
    ExpectQuadrants(decoder.GetOutbox(), 160, 120, {kRed, kGreen, kBlue, kWhite});
  }
  // 160 x 120 needs 57600 bytes, so 57599 is refused. The next call needs 120 * 161 * 3 = 57960,
  // more than the buffer has.
  EXPECT_EQ(encoder.Encode(bgr.data(), static_cast<int32_t>(bgr.size()) - 1, 160, 120, 85), -1);
  EXPECT_EQ(encoder.Encode(bgr.data(), static_cast<int32_t>(bgr.size()), 120, 160 + 1, 85), -1);
  EXPECT_EQ(encoder.Encode(nullptr, 0, 0, 0, 85), -1);
  encoder.Release();
  EXPECT_EQ(encoder.Outbox().Capacity(), 0);
}

// ---- The RTP/JPEG header ----

std::vector<uint8_t> NumberedTables() {
  // The values 1 to 128 are all different and none is zero, so a shifted, swapped or unwritten
  // table entry shows up in the comparison.
  std::vector<uint8_t> tables(128);
  for (int i = 0; i < 128; ++i) tables[i] = static_cast<uint8_t>(i + 1);
  return tables;
}

// Takes int so that a value chosen at run time, such as the sampling byte, can stand in the
// braces; a list of uint8_t would reject it as narrowing.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
  return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

// The standard Huffman tables as the JPEG library itself has them.
std::vector<uint8_t> LibraryHuffmanSegmentBody() {
  // The order matters: the error manager must be set before the struct is created, and the colour
  // space before the defaults, which install the Huffman tables. No destination is needed, as
  // nothing is compressed.
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  info.in_color_space = JCS_RGB;
  info.input_components = 3;
  jpeg_set_defaults(&info);
  std::vector<uint8_t> body;
  auto add = [&](int classAndId, JHUFF_TBL* table) {
    body.push_back(static_cast<uint8_t>(classAndId));
    int count = 0;
    // bits[i] is the number of codes of length i, with bits[0] unused; their sum is the number of
    // symbols to copy from huffval.
    for (int i = 1; i <= 16; ++i) {
      body.push_back(table->bits[i]);
      count += table->bits[i];
    }
    body.insert(body.end(), table->huffval, table->huffval + count);
  };
  // The high half of the first byte is the class (0 DC, 1 AC), the low half the table number. The
  // body is compared whole, so this order must match the header's.
  add(0x00, info.dc_huff_tbl_ptrs[0]);
  add(0x10, info.ac_huff_tbl_ptrs[0]);
  add(0x01, info.dc_huff_tbl_ptrs[1]);
  add(0x11, info.ac_huff_tbl_ptrs[1]);
  jpeg_destroy_compress(&info);
  return body;
}

TEST(JfifHeader, WritesTheSegmentsInOrder) {
  const std::vector<uint8_t> tables = NumberedTables();
  for (int type : {0, 1, 65}) {
    SCOPED_TRACE(type);
    // The filler makes a write past the header visible: byte 613 must still hold it.
    std::vector<uint8_t> out(1024, 0xEE);
    // The length adds up as 20 for start marker and JFIF segment, 134 for quantisation, 19 for the
    // frame, 420 for Huffman, 6 for the comment and 14 for the scan header.
    ASSERT_EQ(BuildJfifHeader(out.data(), 1024, 640, 480, tables.data(), 128, type), 613);
    EXPECT_EQ(out[613], 0xEE);
    EXPECT_EQ(Slice(out, 0, 20), Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
    // One segment carries both tables: 2 length bytes plus twice 65, an id byte and 64 values
    // each, make 132.
    EXPECT_EQ(Slice(out, 20, 5), Bytes({0xFF, 0xDB, 0, 132, 0}));
    EXPECT_EQ(Slice(out, 25, 64), Slice(tables, 0, 64));
    EXPECT_EQ(out[89], 1);
    EXPECT_EQ(Slice(out, 90, 64), Slice(tables, 64, 64));
    // Height comes before width: 0x01E0 is 480, 0x0280 is 640. The luma sampling byte is 0x21 for
    // type 0 and 0x22 for types 1 and 65.
    EXPECT_EQ(Slice(out, 154, 19), Bytes({0xFF, 0xC0, 0, 17, 8, 0x01, 0xE0, 0x02, 0x80, 3, 1, type == 0 ? 0x21 : 0x22, 0,
                                          2, 0x11, 1, 3, 0x11, 1}));
    // 0x01A2 is 418: the 416 bytes of the four tables plus the two length bytes.
    EXPECT_EQ(Slice(out, 173, 4), Bytes({0xFF, 0xC4, 0x01, 0xA2}));
    EXPECT_EQ(Slice(out, 177, 416), LibraryHuffmanSegmentBody());
    EXPECT_EQ(Slice(out, 593, 20), Bytes({0xFF, 0xFE, 0, 4, 0x04, 0xB0, 0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11,
                                          0, 63, 0}));
  }
}

TEST(JfifHeader, RefusesWithoutWriting) {
  const std::vector<uint8_t> tables = NumberedTables();
  std::vector<uint8_t> out(1024, 0xEE);
  // The header needs 613 bytes, yet 1023 are refused: the function asks for room of 1024 whatever
  // it writes.
  EXPECT_EQ(BuildJfifHeader(out.data(), 1023, 640, 480, tables.data(), 128, 0), 0);
  EXPECT_EQ(BuildJfifHeader(out.data(), 1024, 640, 480, tables.data(), 127, 0), 0);
  EXPECT_EQ(BuildJfifHeader(out.data(), 1024, 640, 480, nullptr, 128, 0), 0);
  EXPECT_EQ(out, std::vector<uint8_t>(1024, 0xEE));
}

// A frame as an RTP/JPEG receiver rebuilds it: our header, then the scan data of a JPEG coded
// with the standard Huffman tables and the tables the header carries.
TEST(JfifHeader, MakesAWholePictureOfAScan) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    testing_support::JpegOptions rtpCoding;  // the standard Huffman tables, luma 2x1 or 2x2
    rtpCoding.quality = 80;
    rtpCoding.lumaVertical = type == 0 ? 1 : 2;
    const std::vector<uint8_t> original = testing_support::EncodeJpeg(Quadrants(320, 240), rtpCoding);

    // The two 64-byte tables of its DQT segment(s), and the scan after its SOS segment.
    std::vector<uint8_t> tables;
    size_t scan = 0;
    // Walks the segments from behind the start marker. A length excludes the two marker bytes,
    // hence the step of 2 + length, and the walk ends at the scan header because entropy-coded
    // data has no lengths to follow.
    for (size_t at = 2; at + 4 < original.size() && !scan;) {
      const int marker = original[at + 1];
      const size_t length = original[at + 2] << 8 | original[at + 3];
      if (marker == 0xDB)
        for (size_t t = at + 4; t + 65 <= at + 2 + length; t += 65)
          tables.insert(tables.end(), original.begin() + t + 1, original.begin() + t + 65);
      if (marker == 0xDA) scan = at + 2 + length;
      at += 2 + length;
    }
    ASSERT_EQ(tables.size(), 128u);
    ASSERT_GT(scan, 0u);

    // Allocated at the size the builder insists on, then cut to the header so that the scan
    // follows it directly.
    std::vector<uint8_t> frame(1024);
    ASSERT_EQ(BuildJfifHeader(frame.data(), 1024, 320, 240, tables.data(), 128, type), 613);
    frame.resize(613);
    // Copies to the end of the original, so its end marker comes along and none has to be added.
    frame.insert(frame.end(), original.begin() + scan, original.end());

    CJpgDecoder rebuilt, direct;
    int32_t w1 = 320, h1 = 240, w2 = 320, h2 = 240;
    ASSERT_EQ(rebuilt.Decode(&w1, &h1, frame.data(), static_cast<int32_t>(frame.size())), 0);
    ASSERT_EQ(direct.Decode(&w2, &h2, original.data(), static_cast<int32_t>(original.size())), 0);
    // Exact equality, with no tolerance: both streams hold the same coded coefficients and
    // quantisation tables, so any difference comes from the header.
    EXPECT_EQ(0, std::memcmp(rebuilt.GetOutbox().Data(), direct.GetOutbox().Data(), 320 * 240 * 3));
  }
}

}  // namespace
