/*
 * Compresses bottom-up pictures one at a time through a Video for Windows driver. Open gets the
 * driver handle, Begin fixes format, rates and buffers, and Encode then takes pictures of exactly
 * that format; End and Close undo the two steps in reverse order. Encode leaves the compressed
 * bytes in the outbox, while the inbox keeps the picture just compressed as the reference for the
 * next delta frame. The key position decides which frames are requested as key frames and which
 * byte budget they get.
 */
#include "Mpeg4Codec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "LogSink.h"

namespace tolvakit {

namespace {

constexpr DWORD kMpg4 = mmioFOURCC('M', 'P', 'G', '4');
static_assert(sizeof(BITMAPV4HEADER) == 108, "the compressor's picture format header");

// The upper half of the double-precision encoding of a whole number.
uint32_t DoubleUpperHalf(int32_t value) {
  // For 512, which is 2 to the 9th, the encoding is 0x4080000000000000, so the result is
  // 0x40800000.
  const double number = value;
  uint64_t bits = 0;
  std::memcpy(&bits, &number, sizeof bits);
  return static_cast<uint32_t>(bits >> 32);
}

}  // namespace

CMpeg4Codec::CMpeg4Codec() : fourcc_(kMpg4) {}

CMpeg4Codec::~CMpeg4Codec() { Close(); }

int CMpeg4Codec::Open(DWORD fourcc) {
  if (fourcc == 0) fourcc = kMpg4;
  // Another fourcc needs another driver, so the old one is closed along with any compression begun
  // on it; the same fourcc keeps the open handle and its state.
  if (fourcc != fourcc_) {
    Close();
    fourcc_ = fourcc;
  }
  if (m_hIC) return 1;
  m_hIC = ICOpen(ICTYPE_VIDEO, fourcc_, ICMODE_FASTCOMPRESS);
  if (!m_hIC) {
    TK_LOG(kLogFailure, "Fail ICOpen");
    return 0;
  }
  return 1;
}

int CMpeg4Codec::Begin(int32_t kbps, int32_t keyInterval, int32_t framesPerSecond, int32_t width, int32_t height,
                       int32_t bitsPerPixel, DWORD compression) {
  // Ending first pairs an earlier ICCompressBegin with its end, so Begin may be called again to
  // change rates or format.
  End();
  if (!m_hIC) {
    TK_LOG(kLogFailure, "m_hIC is NULL");
    return 0;
  }
  if (keyInterval <= 0 || framesPerSecond <= 0 || width <= 0 || height <= 0 || bitsPerPixel <= 0) return 0;
  kbps_ = kbps;
  keyInterval_ = keyInterval;
  keyPosition_ = 0;
  std::memset(&input_, 0, sizeof input_);
  input_.bV4Size = sizeof input_;
  input_.bV4Width = width;
  input_.bV4Height = height;
  input_.bV4Planes = 1;
  input_.bV4BitCount = static_cast<WORD>(bitsPerPixel);
  input_.bV4V4Compression = compression;
  input_.bV4SizeImage = static_cast<DWORD>(width * bitsPerPixel / 8 * height);
  // The copy must wait until the input header is complete, since the two formats differ only in
  // their compression code.
  output_ = input_;
  output_.bV4V4Compression = fourcc_;

  // One interval's bytes spread over its frames, a key frame weighing five delta frames.
  const int32_t seconds = keyInterval / framesPerSecond;
  // One key frame counting five and keyInterval - 1 delta frames make keyInterval + 4 shares. With
  // 512 kbit/s, 100 frames and 25 per second: 4 seconds, 512 * 4 * 128 = 262144 bytes over 104
  // shares, so 2520 bytes for a delta and 12600 for a key frame.
  const int32_t delta = kbps * seconds * 128 / (keyInterval + 4);
  const int32_t imageSize = static_cast<int32_t>(input_.bV4SizeImage);
  deltaBudget_ = std::min(delta, imageSize);
  keyBudget_ = std::min(5 * delta, imageSize);

  ICCOMPRESSFRAMES frames{};
  frames.lpbiOutput = reinterpret_cast<LPBITMAPINFOHEADER>(&output_);
  frames.lpbiInput = reinterpret_cast<LPBITMAPINFOHEADER>(&input_);
  frames.lStartFrame = 0;
  frames.lFrameCount = keyInterval;
  frames.lQuality = 10000;
  frames.lDataRate = kbps * 128;
  frames.lKeyRate = keyInterval;
  frames.dwRate = static_cast<DWORD>(framesPerSecond);
  frames.dwScale = 1;
  ICSendMessage(m_hIC, ICM_COMPRESS_FRAMES_INFO, reinterpret_cast<DWORD_PTR>(&frames), sizeof frames);
  // The result is ignored: a driver whose state is too small simply runs without these words.
  SetEncDriverState(kbps, seconds, 100);

  if (ICCompressBegin(m_hIC, &input_, &output_) != ICERR_OK) {
    TK_LOG(kLogFailure, "fail ICCompressBegin");
    return 0;
  }
  // Set before the buffers are sized, so that End on the failure paths below also ends the
  // compression.
  begun_ = true;
  const LRESULT largest = ICCompressGetSize(m_hIC, &input_, &output_);
  if (largest <= 0 || largest > INT32_MAX || m_videoOutbox.Reset(static_cast<int32_t>(largest)) != 0) {
    TK_LOG(kLogFailure, "CMpeg4Codec m_videoOutbox too small");
    End();
    return 0;
  }
  if (m_videoInbox.Reset(kLargestInput) != 0) {
    TK_LOG(kLogFailure, "CMpeg4Codec m_videoInbox too small");
    End();
    return 0;
  }
  return 1;
}

int CMpeg4Codec::SetEncDriverState(int32_t kbps, int32_t secondsPerKeyInterval, int32_t third) {
  if (!m_hIC) {
    TK_LOG(kLogFailure, "CMpeg4Codec::SetEncDriverState,m_hIC is NULL");
    return -1;
  }
  const LRESULT size = ICGetStateSize(m_hIC);
  // The three words go at offsets 12 to 23: a smaller state has no room for them.
  if (size < 24) return -1;
  uint8_t* state = new (std::nothrow) uint8_t[static_cast<size_t>(size)]();
  if (!state) return -1;
  ICGetState(m_hIC, state, static_cast<DWORD>(size));
  const uint32_t words[3] = {DoubleUpperHalf(kbps), static_cast<uint32_t>(third),
                             static_cast<uint32_t>(secondsPerKeyInterval)};
  // Only bytes 12 to 23 change; the rest goes back to the driver as ICGetState returned it.
  std::memcpy(state + 12, words, sizeof words);
  ICSetState(m_hIC, state, static_cast<DWORD>(size));
  delete[] state;
  return 0;
}

int CMpeg4Codec::Encode(const uint8_t* picture, int32_t pictureSize, bool* keyFrame) {
  // Each call starts with an empty outbox, so it holds at most one frame.
  m_videoOutbox.Reset(0);
  if (!m_videoOutbox.FreeStart()) {
    TK_LOG(kLogFailure, "CMpeg4Codec m_videoOutbox too small");
    return 0;
  }
  int32_t produced = 0;
  bool key = false;
  if (!Compress(picture, pictureSize, m_videoOutbox.FreeStart(), m_videoOutbox.FreeSize(), &produced, &key)) return 0;
  if (produced > m_videoOutbox.FreeSize() || m_videoOutbox.WriteNull(produced) != 0) return 0;
  if (keyFrame) *keyFrame = key;
  ++encodedFrames_;
  return 1;
}

int CMpeg4Codec::Compress(const uint8_t* picture, int32_t size, uint8_t* output, int32_t capacity, int32_t* produced,
                          bool* keyFrame) {
  if (!begun_ || !m_hIC || !picture) return 0;
  if (size > kLargestInput) {
    TK_LOG(kLogFailure, "CMpeg4Codec do not support so big in_size=%d", size);
    return 0;
  }
  // The compressor reads a whole picture of the begun size: a smaller one would be read past.
  if (size != static_cast<int32_t>(input_.bV4SizeImage)) {
    TK_LOG(kLogFailure, "CMpeg4Codec picture size %d differs from %d", size, static_cast<int>(input_.bV4SizeImage));
    return 0;
  }
  *produced = 0;
  *keyFrame = false;
  const bool wantKey = keyPosition_ == 0;
  // The field carries the room going in and the compressed size coming out, so it must be set
  // again before each call.
  output_.bV4SizeImage = static_cast<DWORD>(capacity);
  DWORD flags = 0;
  const DWORD result = ICCompress(m_hIC, wantKey ? ICCOMPRESS_KEYFRAME : 0,
                                  reinterpret_cast<LPBITMAPINFOHEADER>(&output_), output, 
                                  reinterpret_cast<LPBITMAPINFOHEADER>(&input_), const_cast<uint8_t*>(picture),
                                  nullptr, &flags, keyPosition_, static_cast<DWORD>(wantKey ? keyBudget_ : deltaBudget_),
                                  10000, reinterpret_cast<LPBITMAPINFOHEADER>(&input_), m_videoInbox.Data());
  if (result != ICERR_OK) return 0;
  // The picture becomes the reference only after a successful compression; the call above still
  // needed the previous one.
  if (m_videoInbox.Reset(size) != 0) {
    TK_LOG(kLogFailure, "CMpeg4Codec inbox too small");
    return 0;
  }
  const int32_t copied = m_videoInbox.Write(picture, size);
  if (copied != size) {
    TK_LOG(kLogFailure, "CMpeg4Codec videoInbox write fail,in_size=%d,ret=%d", size, copied);
    return 0;
  }
  // Runs from 0 to keyInterval - 1 and moves on only after success, so a failed key frame is
  // requested again with the next picture.
  keyPosition_ = (keyPosition_ + 1) % keyInterval_;
  // The driver's own flag is reported, not what was requested.
  if (flags & AVIIF_KEYFRAME) *keyFrame = true;
  *produced = static_cast<int32_t>(output_.bV4SizeImage);
  return 1;
}

int CMpeg4Codec::End() {
  // The flag makes repeated calls harmless and keeps ICCompressEnd from running without a matching
  // begin.
  if (begun_ && m_hIC) ICCompressEnd(m_hIC);
  begun_ = false;
  m_videoInbox.Release();
  m_videoOutbox.Release();
  encodedFrames_ = 0;
  return 1;
}

void CMpeg4Codec::Close() {
  // End needs the handle, so it comes before ICClose.
  End();
  if (m_hIC) ICClose(m_hIC);
  m_hIC = nullptr;
}

}  // namespace tolvakit
