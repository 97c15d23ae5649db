/*
 * Runs the two conversions through the built DLL. The fixture loads the library for each test and
 * fetches both functions by ordinal; one test compares these with the exports found by name.
 * GuardedPlane supplies buffers whose surrounding bytes reveal stray writes, the patterns make
 * rows and columns distinguishable, and ReferencePixel computes the wanted pixel without tables.
 * ReferencePixel is itself held against fixed colours, so the tests with patterned pictures can
 * rely on it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Chromashift.h"

namespace {

// SetUp uses fatal assertions, so a test body does not run without the library and both functions.
class ChromashiftDll : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryA("Chromashift.dll");
    ASSERT_NE(library_, nullptr);
    toPlanes_ = reinterpret_cast<Yuv422To420Function>(Export(MAKEINTRESOURCEA(1)));
    toBgr_ = reinterpret_cast<Yuv2Rgb24Function>(Export(MAKEINTRESOURCEA(2)));
    ASSERT_NE(toPlanes_, nullptr);
    ASSERT_NE(toBgr_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after SetUp has failed, when there may be no library to free.
    if (library_) FreeLibrary(library_);
  }

  // By name or, through MAKEINTRESOURCE, by ordinal.
  void* Export(const char* name) const { return reinterpret_cast<void*>(GetProcAddress(library_, name)); }

  HMODULE library_ = nullptr;
  Yuv422To420Function toPlanes_ = nullptr;
  Yuv2Rgb24Function toBgr_ = nullptr;
};

// rows x stride bytes of which each row uses `used`, with guard bytes before, after and between
// the rows; the guards must come out as they went in.
class GuardedPlane {
 public:
  static constexpr uint8_t kGuard = 0xA5;
  static constexpr size_t kMargin = 64;

  GuardedPlane(int rows, int used, int gap = 0) : rows_(rows), used_(used), stride_(used + gap) {
    // With 5 rows, 21 used bytes and a gap of 4, the stride is 25 and the buffer holds 128 + 125 =
    // 253 bytes.
    bytes_.assign(kMargin * 2 + static_cast<size_t>(rows) * stride_, kGuard);
  }
  uint8_t* Row(int row) { return bytes_.data() + kMargin + static_cast<size_t>(row) * stride_; }
  const uint8_t* Row(int row) const { return bytes_.data() + kMargin + static_cast<size_t>(row) * stride_; }
  int Stride() const { return stride_; }
  void FillUsed(uint8_t (*value)(int row, int column)) {
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < used_; ++c) Row(r)[c] = value(r, c);
  }
  bool GuardsIntact() const {
    for (size_t i = 0; i < bytes_.size(); ++i) {
      // Inside means past the first margin, before the last one, and within the used part of a
      // row: with 51 used bytes and a stride of 55, offsets 51 to 54 of each row are gap. The
      // stride is tested first because the remainder would divide by zero for a plane with neither
      // width nor gap.
      const bool inside = stride_ > 0 && i >= kMargin && i < bytes_.size() - kMargin &&
                          static_cast<int>((i - kMargin) % stride_) < used_;
      if (!inside && bytes_[i] != kGuard) return false;
    }
    return true;
  }
  // Looks at the pixel area too, so it suits only planes that were never filled.
  bool Untouched() const {
    for (uint8_t b : bytes_)
      if (b != kGuard) return false;
    return true;
  }

 private:
  int rows_;
  int used_;
  int stride_;
  std::vector<uint8_t> bytes_;
};

struct Bgr {
  uint8_t b, g, r;
  bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
};

std::ostream& operator<<(std::ostream& out, const Bgr& p) {
  // Without the int casts the stream would print the components as characters.
  return out << "(" << int(p.b) << "," << int(p.g) << "," << int(p.r) << ")";
}

// The conversion as written down for one pixel, each product floored on its own.
Bgr ReferencePixel(int y, int u, int v) {
  auto term = [](int sample, int factor) {
    const int64_t p = static_cast<int64_t>(sample) * 8 * factor;
    return static_cast<int>(p >= 0 ? p / 65536 : -((-p + 65535) / 65536));
  };
  auto clamp = [](int x) { return static_cast<uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x); };
  const int luma = term(y < 16 ? 0 : y - 16, 9576);
  const int c = u - 128, d = v - 128;
  return {clamp(luma + term(c, 16591)), clamp(luma + term(c, -3218) + term(d, -6686)), clamp(luma + term(d, 13123))};
}

Bgr PixelAt(const uint8_t* row, int x) { return {row[3 * x], row[3 * x + 1], row[3 * x + 2]}; }

TEST_F(ChromashiftDll, OrdinalsAreTheNamedFunctions) {
  EXPECT_EQ(reinterpret_cast<void*>(toPlanes_), Export("yuv422To420"));
  EXPECT_EQ(reinterpret_cast<void*>(toBgr_), Export("yuv2rgb24"));
}

TEST_F(ChromashiftDll, ConvertsTheReferenceColours) {
  struct Case {
    uint8_t y, u, v;
    Bgr expected;
  };
  // The first three cases are black because Y below 16 counts as 16; Y 255 gives 279 and is
  // clamped. For Y 81, U 90, V 240 the luma term is 75: blue adds -77 and is clamped to 0, green
  // adds 14 and -92 and is clamped too, and red adds 179, which makes 254.
  const Case cases[] = {
      {16, 128, 128, {0, 0, 0}},       {0, 128, 128, {0, 0, 0}},       {15, 128, 128, {0, 0, 0}},
      {235, 128, 128, {255, 255, 255}}, {255, 128, 128, {255, 255, 255}}, {126, 128, 128, {128, 128, 128}},
      {81, 90, 240, {0, 0, 254}},      {128, 0, 0, {0, 255, 0}},       {128, 255, 255, {255, 0, 255}},
  };
  // One pixel pair per case, sharing its chroma sample; two rows sharing one chroma row.
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  const int width = count * 2;
  std::vector<uint8_t> y(width * 2), u(count), v(count), out(width * 3 * 2);
  for (int i = 0; i < count; ++i) {
    // The second row starts at index width, so each case fills a block of two by two pixels.
    y[2 * i] = y[2 * i + 1] = y[width + 2 * i] = y[width + 2 * i + 1] = cases[i].y;
    u[i] = cases[i].u;
    v[i] = cases[i].v;
  }
  toBgr_(y.data(), width, u.data(), v.data(), count, out.data(), width, 2, width * 3);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(::testing::Message() << "Y " << int(cases[i].y) << " U " << int(cases[i].u) << " V "
                                        << int(cases[i].v) << " row " << row);
      EXPECT_EQ(PixelAt(&out[row * width * 3], 2 * i), cases[i].expected);
      EXPECT_EQ(PixelAt(&out[row * width * 3], 2 * i + 1), cases[i].expected);
      EXPECT_EQ(ReferencePixel(cases[i].y, cases[i].u, cases[i].v), cases[i].expected);
    }
}

// Distinct values per row and column, so that a row or chroma sample taken from the wrong
// place shows.
uint8_t LumaPattern(int row, int column) { return static_cast<uint8_t>(20 + row * 37 + column * 3); }
// The cast wraps at 256: row 2, column 7 gives 40 + 142 + 91 = 273, stored as 17.
uint8_t UPattern(int row, int column) { return static_cast<uint8_t>(40 + row * 71 + column * 13); }
uint8_t VPattern(int row, int column) { return static_cast<uint8_t>(200 - row * 29 + column * 7); }

TEST_F(ChromashiftDll, NegativeHeightFlipsRowsWithTheirChroma) {
  const int width = 16;
  for (int rows : {4, 5}) {
    SCOPED_TRACE(rows);
    GuardedPlane y(rows, width), u((rows + 1) / 2, width / 2), v((rows + 1) / 2, width / 2);
    y.FillUsed(LumaPattern);
    u.FillUsed(UPattern);
    v.FillUsed(VPattern);
    GuardedPlane plain(rows, width * 3), flipped(rows, width * 3);
    toBgr_(y.Row(0), y.Stride(), u.Row(0), v.Row(0), u.Stride(), plain.Row(0), width, rows, plain.Stride());
    toBgr_(y.Row(0), y.Stride(), u.Row(0), v.Row(0), u.Stride(), flipped.Row(0), width, -rows, flipped.Stride());
    EXPECT_TRUE(flipped.GuardsIntact());
    for (int r = 0; r < rows; ++r) {
      // With five rows, output row 0 must show input row 4 with chroma row 2, and output row 1
      // must show input row 3 with chroma row 1.
      const int input = rows - 1 - r;
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(PixelAt(flipped.Row(r), x),
                  ReferencePixel(y.Row(input)[x], u.Row(input / 2)[x / 2], v.Row(input / 2)[x / 2]))
            << "output row " << r << " pixel " << x;
      EXPECT_EQ(0, memcmp(flipped.Row(r), plain.Row(input), width * 3));
    }
  }
}

TEST_F(ChromashiftDll, NoRowsWriteNothing) {
  GuardedPlane packed(2, 32), y(2, 16), u(1, 8), v(1, 8), out(2, 48);
  // A negative height writes nothing only in this direction; the other conversion takes it as a
  // flip, so that one is tried with 0 alone.
  for (int height : {0, -2}) toPlanes_(packed.Row(0), y.Row(0), u.Row(0), v.Row(0), 16, height, 16, 8, 32);
  toBgr_(y.Row(0), 16, u.Row(0), v.Row(0), 8, out.Row(0), 16, 0, 48);
  EXPECT_TRUE(y.Untouched() && u.Untouched() && v.Untouched() && out.Untouched());
}

TEST_F(ChromashiftDll, PackedRowsSplitIntoPlanesIgnoringOddRowsChroma) {
  const int width = 32, rows = 4;
  GuardedPlane packed(rows, width * 2);
  // The pattern fills the chroma bytes as well, and neighbouring bytes differ by 3, so a sample
  // taken from the wrong offset shows.
  packed.FillUsed(LumaPattern);
  GuardedPlane y(rows, width), u(rows / 2, width / 2), v(rows / 2, width / 2);
  toPlanes_(packed.Row(0), y.Row(0), u.Row(0), v.Row(0), width, rows, y.Stride(), u.Stride(), packed.Stride());
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < width; ++x) ASSERT_EQ(y.Row(r)[x], packed.Row(r)[2 * x]) << r << "," << x;
  for (int pair = 0; pair < rows / 2; ++pair)
    for (int k = 0; k < width / 2; ++k) {
      // Packed row 2 * pair is the first of its two; for k = 1, U lies at byte 5 and V at byte 7.
      ASSERT_EQ(u.Row(pair)[k], packed.Row(2 * pair)[4 * k + 1]);
      ASSERT_EQ(v.Row(pair)[k], packed.Row(2 * pair)[4 * k + 3]);
    }

  // Other chroma in the odd rows changes nothing.
  GuardedPlane other = packed;
  for (int r = 1; r < rows; r += 2)
    for (int k = 0; k < width / 2; ++k) {
      // XOR with a nonzero value changes every one of these bytes, whatever the pattern put there.
      other.Row(r)[4 * k + 1] ^= 0xFF;
      other.Row(r)[4 * k + 3] ^= 0x5A;
    }
  GuardedPlane y2(rows, width), u2(rows / 2, width / 2), v2(rows / 2, width / 2);
  toPlanes_(other.Row(0), y2.Row(0), u2.Row(0), v2.Row(0), width, rows, y2.Stride(), u2.Stride(), other.Stride());
  // The planes were made without a gap, so their rows are contiguous and one comparison covers
  // them all.
  EXPECT_EQ(0, memcmp(y.Row(0), y2.Row(0), width * rows));
  EXPECT_EQ(0, memcmp(u.Row(0), u2.Row(0), width / 2 * rows / 2));
  EXPECT_EQ(0, memcmp(v.Row(0), v2.Row(0), width / 2 * rows / 2));
}

TEST_F(ChromashiftDll, Width800ConvertsEveryRowAndNothingBeyond) {
  const int width = 800;
  for (int height : {2, -2, 6}) {
    SCOPED_TRACE(height);
    const int rows = height < 0 ? -height : height;
    // Neutral chroma adds nothing, and Y 126 gives 110 * 8 * 9576 / 65536 = 128.6, floored to 128.
    // An output byte left unwritten would still be 0xA5.
    std::vector<uint8_t> y(width * rows, 126), u(width / 2 * rows / 2, 128), v(width / 2 * rows / 2, 128);
    GuardedPlane out(rows, width * 3);
    toBgr_(y.data(), width, u.data(), v.data(), width / 2, out.Row(0), width, height, out.Stride());
    EXPECT_TRUE(out.GuardsIntact());
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < width * 3; ++i) ASSERT_EQ(out.Row(r)[i], 128) << "row " << r << " byte " << i;
  }
}

// Sizes outside the usual limits: odd widths and heights, widths that are no multiple of 16 or
// 8, wide rows. Each plane has guards around it and gaps between its rows.
TEST_F(ChromashiftDll, AnySizeStaysInsideItsPlanes) {
  struct Size {
    int width, height;
  };
  // Here 1x1 leaves the split no chroma samples at all, and heights -5 and -1 flip the conversion
  // back.
  for (Size size : {Size{1, 1}, Size{7, 5}, Size{17, 3}, Size{24, 7}, Size{33, -5}, Size{1000, 3}, Size{9, -1}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    const int width = size.width, rows = size.height < 0 ? -size.height : size.height;
    GuardedPlane packed(rows, width * 2, 3);
    packed.FillUsed(UPattern);
    // Chroma is rounded down here: 7x5 gives two rows of three samples.
    GuardedPlane y(rows, width, 5), u(rows / 2, width / 2, 2), v(rows / 2, width / 2, 2);  // one chroma stride
    toPlanes_(packed.Row(0), y.Row(0), u.Row(0), v.Row(0), width, rows, y.Stride(), u.Stride(), packed.Stride());
    EXPECT_TRUE(packed.GuardsIntact() && y.GuardsIntact() && u.GuardsIntact() && v.GuardsIntact());
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < width; ++x) ASSERT_EQ(y.Row(r)[x], packed.Row(r)[2 * x]);

    // The conversion back reads chroma planes of the rounded-up size.
    const int chromaRows = (rows + 1) / 2, chromaWidth = (width + 1) / 2;
    // For 7x5 that is three rows of four; patterned planes are used because the split ones are too
    // small.
    GuardedPlane cu(chromaRows, chromaWidth, 2), cv(chromaRows, chromaWidth, 2);
    cu.FillUsed(UPattern);
    cv.FillUsed(VPattern);
    GuardedPlane out(rows, width * 3, 4);
    toBgr_(y.Row(0), y.Stride(), cu.Row(0), cv.Row(0), cu.Stride(), out.Row(0), width, size.height, out.Stride());
    EXPECT_TRUE(out.GuardsIntact());
    for (int r = 0; r < rows; ++r) {
      const int input = size.height < 0 ? rows - 1 - r : r;
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(PixelAt(out.Row(r), x),
                  ReferencePixel(y.Row(input)[x], cu.Row(input / 2)[x / 2], cv.Row(input / 2)[x / 2]))
            << "row " << r << " pixel " << x;
    }
  }
}

}  // namespace
