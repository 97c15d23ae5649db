/*
 * Converts between packed RGB pictures and JPEG bytes in memory through libjpeg, one row at a
 * time. Both encoders meet in the overload that takes JpegOptions. Only decoding traps libjpeg's
 * errors; an error while encoding still ends the process.
 */
#include "support/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace testing_support {

namespace {

// libjpeg's default error exit ends the process; a test wants a failed decode instead.
struct ErrorTrap {
  // Must stay the first member: JumpOut casts libjpeg's pointer to it back to the whole ErrorTrap.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

}  // namespace

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, int quality) {
  JpegOptions options;
  options.quality = quality;
  return EncodeJpeg(picture, options);
}

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, const JpegOptions& options) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output and updates out and size as it grows, so the bytes are copied and
  // then freed below.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  cinfo.input_components = options.grey ? 1 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  // Picks its defaults from in_color_space, so that is set first. It also resets quality and
  // sampling, so those are set after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (!options.grey) {
    // Only luma changes and chroma stays at 1x1: 2x2 gives 4:2:0, 2x1 gives 4:2:2 and 1x1 gives
    // 4:4:4.
    cinfo.comp_info[0].h_samp_factor = options.lumaHorizontal;
    cinfo.comp_info[0].v_samp_factor = options.lumaVertical;
  }
  jpeg_start_compress(&cinfo, TRUE);
  // Empty for colour, so the copy loop below does nothing and rows come straight from the picture.
  std::vector<uint8_t> greyRow(options.grey ? picture.width : 0);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (size_t x = 0; x < greyRow.size(); ++x) greyRow[x] = picture.Pixel(static_cast<int>(x), y)[1];
    JSAMPROW row = options.grey ? greyRow.data() : const_cast<uint8_t*>(picture.Pixel(0, y));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> jpeg(out, out + size);
  std::free(out);
  return jpeg;
}

RgbPicture DecodeJpeg(const void* data, size_t size) {
  RgbPicture picture;
  jpeg_decompress_struct cinfo;
  ErrorTrap trap;
  cinfo.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JumpOut;
  // Returns 0 when set and 1 after JumpOut. It precedes the first libjpeg call that can fail, and
  // the result is a new picture because the local one may be partly filled.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return RgbPicture();
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Set after the header, which chooses a default, and before decompression starts. Grey files
  // then also give three samples per pixel.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  picture.width = static_cast<int>(cinfo.output_width);
  picture.height = static_cast<int>(cinfo.output_height);
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Rows are packed without padding: at width 4, row 2 starts at byte 24.
    JSAMPROW row = &picture.rgb[static_cast<size_t>(cinfo.output_scanline) * picture.width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return picture;
}

}  // namespace testing_support
