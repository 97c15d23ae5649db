#include "b_camera/FramePainter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace fakes {

namespace {

std::string Encode(const std::vector<unsigned char>& rgb, int width, int height) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(cinfo.next_scanline) * width * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string jpeg(reinterpret_cast<char*>(out), size);
  std::free(out);
  return jpeg;
}

}  // namespace

std::string PaintFrame(const FrameStyle& style, int step) {
  std::vector<unsigned char> rgb(static_cast<size_t>(style.width) * style.height * 3);
  const int steps = style.steps > 0 ? style.steps : 1;
  const int barLeft = style.barWidth > 0 ? (style.width - style.barWidth) * (step % steps) / steps : -1;
  uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(step + 1);
  auto grain = [&]() {
    if (style.grain <= 0) return 0;
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 24) % static_cast<uint32_t>(2 * style.grain + 1)) - style.grain;
  };
  auto channel = [](uint32_t colour, int shift, int offset) {
    const int value = static_cast<int>((colour >> shift) & 0xFF) + offset;
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
  };
  for (int y = 0; y < style.height; ++y) {
    for (int x = 0; x < style.width; ++x) {
      const bool onBar = barLeft >= 0 && x >= barLeft && x < barLeft + style.barWidth;
      const uint32_t colour = onBar ? style.bar : style.background;
      const int offset = grain();
      unsigned char* p = &rgb[(static_cast<size_t>(y) * style.width + x) * 3];
      p[0] = channel(colour, 16, offset);
      p[1] = channel(colour, 8, offset);
      p[2] = channel(colour, 0, offset);
    }
  }
  return Encode(rgb, style.width, style.height);
}

std::shared_ptr<const std::vector<std::string>> PaintFrames(const FrameStyle& style) {
  auto frames = std::make_shared<std::vector<std::string>>();
  const int count = style.barWidth > 0 && style.steps > 0 ? style.steps : 1;
  for (int step = 0; step < count; ++step) frames->push_back(PaintFrame(style, step));
  return frames;
}

}  // namespace fakes
