// The installed libjpeg: v8 API, memory source and destination, and the lossless transforms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <transupp.h>

#include "support/JpegCodec.h"

using testing_support::DecodeJpeg;
using testing_support::EncodeJpeg;
using testing_support::RgbPicture;

namespace {

// Left half red, right half blue.
RgbPicture TwoColourImage() {
  RgbPicture picture;
  picture.width = 64;
  picture.height = 32;
  picture.rgb.assign(64 * 32 * 3, 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Pixel gives a pointer to const; the picture is a local, non-const object, so writing
      // through it is allowed. Green keeps the 0 from assign.
      uint8_t* p = const_cast<uint8_t*>(picture.Pixel(x, y));
      p[0] = x < 32 ? 230 : 10;
      p[2] = x < 32 ? 10 : 230;
    }
  return picture;
}

// Mirrors the DCT coefficients without decoding to pixels, so no second quantisation adds loss.
// libjpeg fixes much of the order of the calls, and the source must stay alive until the result is
// finished.
std::vector<unsigned char> MirrorLosslessly(const std::vector<unsigned char>& jpeg) {
  jpeg_decompress_struct src;
  jpeg_compress_struct dst;
  jpeg_error_mgr jsrcerr, jdsterr;
  src.err = jpeg_std_error(&jsrcerr);
  jpeg_create_decompress(&src);
  dst.err = jpeg_std_error(&jdsterr);
  jpeg_create_compress(&dst);

  jpeg_transform_info transform{};
  transform.transform = JXFORM_FLIP_H;
  // With perfect set, the request below fails when the picture has partial blocks at the edge that
  // cannot be mirrored. A width of 64 is a multiple of both 8 and 16, so whole blocks come out at
  // either size.
  transform.perfect = TRUE;
  jpeg_mem_src(&src, jpeg.data(), jpeg.size());
  // Comes before the header is read, as that is when markers would be saved.
  jcopy_markers_setup(&src, JCOPYOPT_NONE);
  jpeg_read_header(&src, TRUE);
  // Must precede jpeg_read_coefficients, which allocates the arrays requested so far.
  EXPECT_TRUE(jtransform_request_workspace(&src, &transform));
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&src);
  jpeg_copy_critical_parameters(&src, &dst);
  // Returns the arrays that will hold the result: the workspace when the transform needed one,
  // otherwise the source's own.
  jvirt_barray_ptr* out_coefficients = jtransform_adjust_parameters(&src, &dst, coefficients, &transform);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&dst, &out, &size);
  // This only starts the file; the coefficients are encoded in jpeg_finish_compress, so the
  // transform can still fill them below.
  jpeg_write_coefficients(&dst, out_coefficients);
  jcopy_markers_execute(&src, &dst, JCOPYOPT_NONE);
  jtransform_execute_transform(&src, &dst, coefficients, &transform);
  jpeg_finish_compress(&dst);
  jpeg_destroy_compress(&dst);
  jpeg_finish_decompress(&src);
  jpeg_destroy_decompress(&src);
  // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller, so it is copied
  // and then freed.
  std::vector<unsigned char> mirrored(out, out + size);
  free(out);
  return mirrored;
}

}  // namespace

TEST(JpegLibrary, IsTheVersion8Api) { EXPECT_EQ(JPEG_LIB_VERSION, 80); }

TEST(JpegLibrary, RoundTripKeepsThePicture) {
  std::vector<uint8_t> jpeg = EncodeJpeg(TwoColourImage(), 90);
  ASSERT_GT(jpeg.size(), 100u);
  // FF D8 is the marker that opens a JPEG file.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  RgbPicture back = DecodeJpeg(jpeg.data(), jpeg.size());
  // Stops the test on a failed decode before pixels are read from an empty picture.
  ASSERT_EQ(back.width, 64);
  // Columns 8 and 56 lie 24 pixels from the colour border at 32, clear of its compression blur;
  // the loose bounds leave room for the loss at quality 90.
  EXPECT_GT(back.Pixel(8, 16)[0], 200);
  EXPECT_LT(back.Pixel(8, 16)[2], 50);
  EXPECT_LT(back.Pixel(56, 16)[0], 50);
  EXPECT_GT(back.Pixel(56, 16)[2], 200);
}

TEST(JpegLibrary, LosslessMirrorSwapsTheHalves) {
  std::vector<uint8_t> mirrored = MirrorLosslessly(EncodeJpeg(TwoColourImage(), 90));
  RgbPicture back = DecodeJpeg(mirrored.data(), mirrored.size());
  ASSERT_EQ(back.width, 64);
  // The same two points as in the round trip, with red and blue now expected on opposite sides.
  EXPECT_LT(back.Pixel(8, 16)[0], 50);
  EXPECT_GT(back.Pixel(8, 16)[2], 200);
  EXPECT_GT(back.Pixel(56, 16)[0], 200);
  EXPECT_LT(back.Pixel(56, 16)[2], 50);
}

TEST(JpegLibrary, ANonJpegDecodesToNothing) {
  const char junk[] = "not a picture at all";
  // Width 0 is how DecodeJpeg reports failure here; the test also shows that the error comes back
  // to the caller and does not end the program, as libjpeg's standard handler would.
  EXPECT_EQ(DecodeJpeg(junk, sizeof junk).width, 0);
}
