#include "picture/JpegDibDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace wvpicture {

// libjpeg reports fatal errors through error_exit and warnings through emit_message; both can
// jump back to the decode call. The progress hook counts the scans of a multi-scan picture.
struct JpegDibDecoder::State {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf failure;
};

namespace {

// Pictures come from cameras that send at most 640x480; anything past this bound is no camera
// picture. It keeps the bitmap of one session at 16 MB and bounds the work of a single scan.
constexpr uint64_t kMostPixels = 2048ull * 2048ull;

// The cameras send baseline pictures (one scan). A progressive encoder uses about ten scans; a
// valid progression can still repeat scans that each walk the whole picture, so thousands of
// them cost seconds of work for a picture of a few kilobytes.
constexpr int kMostScans = 100;

void JumpBack(j_common_ptr cinfo) {
  std::longjmp(*static_cast<std::jmp_buf*>(cinfo->client_data), 1);
}

// Texts of markers beside the picture data are nothing to refuse a picture for.
bool Harmless(int code) {
  return code == JWRN_EXTRANEOUS_DATA || code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR ||
         code == JWRN_BOGUS_ICC;
}

// A warning about the coded data (it ended early, a damaged code, a progression that redoes
// coefficients) ends the decode: libjpeg would go on and fill in the rest, at full cost.
void RefuseDamagedData(j_common_ptr cinfo, int level) {
  if (level < 0 && !Harmless(cinfo->err->msg_code)) JumpBack(cinfo);
}

void Silent(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMostScans) JumpBack(cinfo);
}

bool SizeIsPlausible(const jpeg_decompress_struct& cinfo) {
  return static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height <= kMostPixels;
}

// Plain C-style steps only between setjmp and the end: nothing here owns a destructor.
bool DecodeRows(jpeg_decompress_struct* cinfo, std::jmp_buf* failure, const uint8_t* data, size_t length,
                uint8_t* (*rowsFor)(void* self, int width, int height, int* stride), void* self) {
  if (setjmp(*failure)) {
    jpeg_abort_decompress(cinfo);
    return false;
  }
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(length));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK || !SizeIsPlausible(*cinfo)) {
    jpeg_abort_decompress(cinfo);
    return false;
  }
  cinfo->out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(cinfo);
  int stride = 0;
  uint8_t* rows = rowsFor(self, static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), &stride);
  if (!rows) {
    jpeg_abort_decompress(cinfo);
    return false;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = rows + static_cast<size_t>(cinfo->output_scanline) * stride;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

JpegDibDecoder::JpegDibDecoder() : state_(new State) {
  state_->cinfo.err = jpeg_std_error(&state_->errors);
  state_->errors.error_exit = &JumpBack;
  state_->errors.emit_message = &RefuseDamagedData;
  state_->errors.output_message = &Silent;
  jpeg_create_decompress(&state_->cinfo);
  state_->cinfo.client_data = &state_->failure;
  state_->progress = jpeg_progress_mgr{};
  state_->progress.progress_monitor = &LimitScans;
  state_->cinfo.progress = &state_->progress;
  dc_ = CreateCompatibleDC(nullptr);
}

JpegDibDecoder::~JpegDibDecoder() {
  jpeg_destroy_decompress(&state_->cinfo);
  FreeBitmap();
  if (dc_) DeleteDC(dc_);
}

bool JpegDibDecoder::Decode(const uint8_t* data, size_t length) {
  if (!data || length < 4 || !dc_) return false;
  auto rowsFor = [](void* self, int width, int height, int* stride) -> uint8_t* {
    auto* decoder = static_cast<JpegDibDecoder*>(self);
    if (!decoder->EnsureBitmap(width, height)) return nullptr;
    *stride = width * 4;
    return static_cast<uint8_t*>(decoder->bits_);
  };
  GdiFlush();  // no pending GDI drawing may touch the bits while libjpeg writes them
  return DecodeRows(&state_->cinfo, &state_->failure, data, length, rowsFor, this);
}

void JpegDibDecoder::Release() { FreeBitmap(); }

bool JpegDibDecoder::EnsureBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (bitmap_ && width == width_ && height == height_) return true;
  FreeBitmap();
  info_ = BITMAPINFO{};
  info_.bmiHeader.biSize = sizeof info_.bmiHeader;
  info_.bmiHeader.biWidth = width;
  info_.bmiHeader.biHeight = -height;  // top-down, like libjpeg's rows
  info_.bmiHeader.biPlanes = 1;
  info_.bmiHeader.biBitCount = 32;
  info_.bmiHeader.biCompression = BI_RGB;
  bitmap_ = CreateDIBSection(dc_, &info_, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (!bitmap_) {
    bits_ = nullptr;
    return false;
  }
  previous_ = SelectObject(dc_, bitmap_);
  width_ = width;
  height_ = height;
  return true;
}

void JpegDibDecoder::FreeBitmap() {
  if (!bitmap_) return;
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

}  // namespace wvpicture
