// The installed libjpeg: v8 API, memory source and destination, and the lossless transforms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <transupp.h>

namespace {

constexpr int kWidth = 64, kHeight = 32;

// Left half red, right half blue.
std::vector<unsigned char> TwoColourImage() {
  std::vector<unsigned char> rgb(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = &rgb[(y * kWidth + x) * 3];
      p[0] = x < kWidth / 2 ? 230 : 10;
      p[2] = x < kWidth / 2 ? 10 : 230;
    }
  return rgb;
}

std::vector<unsigned char> Encode(const std::vector<unsigned char>& rgb) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[cinfo.next_scanline * kWidth * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> jpeg(out, out + size);
  free(out);
  return jpeg;
}

std::vector<unsigned char> Decode(const std::vector<unsigned char>& jpeg) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> rgb(cinfo.output_width * cinfo.output_height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &rgb[cinfo.output_scanline * cinfo.output_width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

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
  transform.perfect = TRUE;
  jpeg_mem_src(&src, jpeg.data(), jpeg.size());
  jcopy_markers_setup(&src, JCOPYOPT_NONE);
  jpeg_read_header(&src, TRUE);
  EXPECT_TRUE(jtransform_request_workspace(&src, &transform));
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&src);
  jpeg_copy_critical_parameters(&src, &dst);
  jvirt_barray_ptr* out_coefficients = jtransform_adjust_parameters(&src, &dst, coefficients, &transform);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&dst, &out, &size);
  jpeg_write_coefficients(&dst, out_coefficients);
  jcopy_markers_execute(&src, &dst, JCOPYOPT_NONE);
  jtransform_execute_transform(&src, &dst, coefficients, &transform);
  jpeg_finish_compress(&dst);
  jpeg_destroy_compress(&dst);
  jpeg_finish_decompress(&src);
  jpeg_destroy_decompress(&src);
  std::vector<unsigned char> mirrored(out, out + size);
  free(out);
  return mirrored;
}

}  // namespace

TEST(JpegLibrary, IsTheVersion8Api) { EXPECT_EQ(JPEG_LIB_VERSION, 80); }

TEST(JpegLibrary, RoundTripKeepsThePicture) {
  std::vector<unsigned char> jpeg = Encode(TwoColourImage());
  ASSERT_GT(jpeg.size(), 100u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  std::vector<unsigned char> rgb = Decode(jpeg);
  const unsigned char* left = &rgb[(16 * kWidth + 8) * 3];
  const unsigned char* right = &rgb[(16 * kWidth + 56) * 3];
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[2], 50);
  EXPECT_LT(right[0], 50);
  EXPECT_GT(right[2], 200);
}

TEST(JpegLibrary, LosslessMirrorSwapsTheHalves) {
  std::vector<unsigned char> rgb = Decode(MirrorLosslessly(Encode(TwoColourImage())));
  const unsigned char* left = &rgb[(16 * kWidth + 8) * 3];
  const unsigned char* right = &rgb[(16 * kWidth + 56) * 3];
  EXPECT_LT(left[0], 50);
  EXPECT_GT(left[2], 200);
  EXPECT_GT(right[0], 200);
  EXPECT_LT(right[2], 50);
}
