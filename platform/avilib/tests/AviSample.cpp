// Writes a sample AVI: <path> <frames> <fps> <audio 0|1>. JPEG frames of a moving bar and,
// with audio, 100 ms of 8 kHz PCM per frame, set up after the first frame (as a recorder
// does when the first sound arrives late).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "AviWriter.h"

namespace {

std::vector<unsigned char> BarFrame(int width, int height, int position) {
  std::vector<unsigned char> rgb(width * height * 3, 40);
  for (int y = 0; y < height; ++y)
    for (int x = position; x < position + 16 && x < width; ++x) rgb[(y * width + x) * 3] = 250;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[cinfo.next_scanline * width * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> jpeg(out, out + size);
  std::free(out);
  return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int frames = std::atoi(argv[2]);
  const double fps = std::atof(argv[3]);
  const bool audio = std::atoi(argv[4]) != 0;
  auto writer = AviWriter::OpenOutput(argv[1]);
  if (!writer) return 3;
  writer->SetVideo(320, 240, fps, "MJPG");
  std::vector<short> pcm(800);
  for (int frame = 0; frame < frames; ++frame) {
    std::vector<unsigned char> jpeg = BarFrame(320, 240, (frame * 8) % 304);
    if (!writer->WriteVideoFrame(jpeg.data(), jpeg.size())) return 4;
    if (audio) {
      writer->SetAudio(1, 8000, 16, 1);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>((i % 40) * 400 - 8000);
      if (!writer->WriteAudio(pcm.data(), pcm.size() * 2)) return 5;
    }
  }
  return writer->Close() ? 0 : 6;
}
