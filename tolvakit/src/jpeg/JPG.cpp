/*
 * Compresses a bottom-up, 24-bit BGR picture to JPEG in memory through libjpeg. Encode checks the
 * size, makes room in m_videoOutbox and passes its free area to CompressGuarded, which feeds the
 * rows in. One compressor serves every call and is created on first use. A libjpeg error jumps
 * back into CompressGuarded and comes out of Encode as -1.
 */
#include "JPG.h"

#include "JpegTrap.h"
#include "LogSink.h"

namespace tolvakit {

struct CJPG::Compressor {
  jpeg_compress_struct info;
  JpegTrap trap;
  AreaDestination destination;
  bool created = false;
};

namespace {

constexpr int kRowsPerWrite = 16;

// Nothing here owns a destructor: the error exit jumps back to the setjmp below.
int CompressGuarded(jpeg_compress_struct* info, JpegTrap* trap, AreaDestination* destination, bool* created,
                    const uint8_t* picture, int32_t width, int32_t height, int quality, uint8_t* area,
                    unsigned long* size) {
  if (setjmp(trap->jump)) {
    // Abort drops the half-done picture but keeps the compressor, so the next call can start
    // again.
    if (*created) jpeg_abort_compress(info);
    return -1;
  }
  if (!*created) {
    // The error handler must be in place first, because jpeg_create_compress itself can fail. The
    // flag is set only after it returns, so a failed creation is tried again.
    info->err = ArmJpegTrap(trap);
    jpeg_create_compress(info);
    *created = true;
  }
  info->image_width = static_cast<JDIMENSION>(width);
  info->image_height = static_cast<JDIMENSION>(height);
  info->input_components = 3;
  info->in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  UseAreaDestination(info, destination, area, size);
  jpeg_start_compress(info, TRUE);
  const size_t stride = static_cast<size_t>(width) * 3;
  // The picture is stored bottom row first; the JPEG starts with the top row.
  while (info->next_scanline < info->image_height) {
    JSAMPROW rows[kRowsPerWrite];
    const JDIMENSION first = info->next_scanline;
    const JDIMENSION left = info->image_height - first;
    // With height 20 the second pass has first 16 and count 4, and takes picture rows 3 down to 0.
    const int count = left < kRowsPerWrite ? static_cast<int>(left) : kRowsPerWrite;
    for (int i = 0; i < count; ++i)
      rows[i] = const_cast<uint8_t*>(picture) + (info->image_height - 1 - (first + i)) * stride;
    jpeg_write_scanlines(info, rows, static_cast<JDIMENSION>(count));
  }
  jpeg_finish_compress(info);
  return 0;
}

}  // namespace

CJPG::CJPG() : compressor_(new Compressor) {}

CJPG::~CJPG() {
  if (compressor_->created) jpeg_destroy_compress(&compressor_->info);
}

int CJPG::Encode(const uint8_t* picture, int32_t pictureSize, int32_t width, int32_t height, int quality) {
  // Rows are packed without padding: width 5 means 15 bytes a row, not 16.
  const int64_t bytes = static_cast<int64_t>(width) * height * 3;
  if (!picture || width <= 0 || height <= 0 || bytes != pictureSize) return -1;
  if (m_videoOutbox.Reset(static_cast<int32_t>(bytes)) != 0) {
    TK_LOG(kLogFailure, "CJPG::Encode m_videoOutbox too small");
    return -1;
  }
  try {
    Compressor& c = *compressor_;
    // Goes in as the room available and is read afterwards as the JPEG's length.
    unsigned long produced = static_cast<unsigned long>(m_videoOutbox.FreeSize());
    if (CompressGuarded(&c.info, &c.trap, &c.destination, &c.created, picture, width, height, quality,
                        m_videoOutbox.FreeStart(), &produced) != 0)
      return -1;
    if (produced > static_cast<unsigned long>(m_videoOutbox.FreeSize())) return -1;
    return m_videoOutbox.WriteNull(static_cast<int32_t>(produced)) == 0 ? 0 : -1;
  } catch (...) {
    TK_LOG(kLogFailure, "CJPG::Encode catch");
    return -1;
  }
}

}  // namespace tolvakit
