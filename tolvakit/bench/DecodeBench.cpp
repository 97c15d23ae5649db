// Decodes the same camera-sized frames with the SDK's decoder and with a bare libjpeg-turbo
// decode (top-down RGB, one row a call), and prints milliseconds per frame for each.
// Usage: DecodeBench [frames]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "JpgDecoder.h"
#include "support/JpegCodec.h"

namespace {

// Red rises from left to right, green from top to bottom, and x ^ y gives blue fine detail. At x =
// 320 of 640, red is 320 * 255 / 640 = 127.
std::vector<uint8_t> CameraFrame(int width, int height) {
  testing_support::RgbPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
    }
  return testing_support::EncodeJpeg(picture, 85);
}

// The cast comes before the division, so fractions of a second survive.
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

// out must already hold width * height * 3 bytes, since nothing here sizes it. The standard error
// manager ends the process on a fatal decoding error.
void BareDecode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& out) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // This belongs between jpeg_read_header, which sets the defaults, and jpeg_start_decompress,
  // which fixes the output format.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t stride = static_cast<size_t>(info.output_width) * 3;
  // jpeg_read_scanlines advances output_scanline itself, so the field is both the loop counter and
  // the index of the next row.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out[info.output_scanline * stride];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 500;
  const std::vector<uint8_t> jpeg = CameraFrame(640, 480);
  std::vector<uint8_t> out(640 * 480 * 3);
  tolvakit::CJpgDecoder decoder;

  LARGE_INTEGER start, middle, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < frames; ++i) BareDecode(jpeg, out);
  QueryPerformanceCounter(&middle);
  // One decoder serves all these rounds, while BareDecode creates and destroys a decompressor per
  // frame, so the two times differ by that setup as well.
  for (int i = 0; i < frames; ++i) {
    // Decode takes both by address, so each round starts again from the picture's real size.
    int32_t width = 640, height = 480;
    if (decoder.Decode(&width, &height, jpeg.data(), static_cast<int32_t>(jpeg.size())) != 0) return 1;
  }
  QueryPerformanceCounter(&end);
  std::printf("640x480 q85 JPEG of %u bytes, %d frames\n", static_cast<unsigned>(jpeg.size()), frames);
  std::printf("bare libjpeg-turbo (RGB, one row a call): %.3f ms/frame\n", Seconds(start, middle) * 1000 / frames);
  std::printf("CJpgDecoder (bottom-up BGR, kept decompressor): %.3f ms/frame\n", Seconds(middle, end) * 1000 / frames);
  return 0;
}
