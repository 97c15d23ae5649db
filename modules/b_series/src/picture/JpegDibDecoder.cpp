#include "JpegDibDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace bseries {

// libjpeg reports fatal errors through error_exit; ours jumps back to the decode call.
struct JpegDibDecoder::State {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf failure;
};

namespace {

void JumpBack(j_common_ptr cinfo) {
  std::longjmp(*static_cast<std::jmp_buf*>(cinfo->client_data), 1);
}

void Silent(j_common_ptr) {}

// Far beyond any camera's picture (64 MB of pixels). A damaged header can claim up to 65,500 on
// each side: decoding that takes many seconds and gives a bitmap GDI cannot draw.
constexpr uint64_t kMostPixels = 4096ull * 4096ull;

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
  state_->errors.output_message = &Silent;
  jpeg_create_decompress(&state_->cinfo);
  state_->cinfo.client_data = &state_->failure;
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

}  // namespace bseries
