/*
 * Lets libjpeg parse the header of a picture held in memory and reports the size found there. A
 * fatal libjpeg error must not return to the library, so the handler jumps back into ReadJpegSize,
 * which destroys the decompressor on either path.
 */
#include "picture/JpegHeader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace wvpicture {
namespace {

struct HeaderReader {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf failure;
};

void FailRead(j_common_ptr cinfo) { std::longjmp(*static_cast<std::jmp_buf*>(cinfo->client_data), 1); }

// A damaged header is refused, not warned about on the console.
void Silence(j_common_ptr, int) {}

}  // namespace

bool ReadJpegSize(const uint8_t* data, size_t length, int* width, int* height) {
  if (!data || length < 4 || length > 0x7FFFFFFF) return false;
  HeaderReader reader;
  reader.cinfo.err = jpeg_std_error(&reader.errors);
  reader.errors.error_exit = FailRead;
  reader.errors.emit_message = Silence;
  reader.cinfo.client_data = &reader.failure;
  jpeg_create_decompress(&reader.cinfo);
  bool read = false;
  // A jump back arrives here with 1 and skips the block; read is still false then, because it is
  // assigned after jpeg_read_header has returned.
  if (setjmp(reader.failure) == 0) {
    jpeg_mem_src(&reader.cinfo, data, static_cast<unsigned long>(length));
    read = jpeg_read_header(&reader.cinfo, TRUE) == JPEG_HEADER_OK && reader.cinfo.image_width > 0 &&
           reader.cinfo.image_height > 0;
  }
  if (read) {
    // Either pointer may be null.
    if (width) *width = static_cast<int>(reader.cinfo.image_width);
    if (height) *height = static_cast<int>(reader.cinfo.image_height);
  }
  jpeg_destroy_decompress(&reader.cinfo);
  return read;
}

}  // namespace wvpicture
