/*
 * Writes arriving JPEG pictures to an AVI file without decoding them, reading just their headers
 * for the size. Start opens the writer, Add and EndIfDue both check the time limit, and whichever
 * call ends the recording goes through CloseLocked, which sets the final frame rate. A non-null
 * writer_ means a recording is running, and mutex_ guards it together with the ticks and the size.
 */
#include "LiveRecorder.h"

#include "AviWriter.h"
#include "VxSdk.h"

namespace vxsdk {

namespace {
constexpr char kMjpg[4] = {'M', 'J', 'P', 'G'};
constexpr double kRateBeforeTwoFrames = 25.0;
}  // namespace

bool ReadJpegSize(const uint8_t* data, size_t length, int* width, int* height) {
  if (!data || length < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= length) {
    if (data[at] != 0xFF) return false;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
    const size_t segment = (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
    if (segment < 2 || at + 2 + segment > length) return false;
    // 0xC4, 0xC8 and 0xCC lie inside the range of frame headers but mark other segments, so they
    // are stepped over.
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      // The width ends at data[at + 8], nine bytes from the marker. The length leaves out the two
      // marker bytes, so it must be at least 7.
      if (segment < 7) return false;
      *height = (data[at + 5] << 8) | data[at + 6];
      *width = (data[at + 7] << 8) | data[at + 8];
      return *width > 0 && *height > 0;
    }
    // The length counts its own two bytes but not the marker: a segment of 16 at offset 2 puts the
    // next marker at 20.
    at += 2 + segment;
  }
  return false;
}

LiveRecorder::LiveRecorder() = default;
LiveRecorder::~LiveRecorder() { Stop(); }

int LiveRecorder::Start(const std::string& path, int seconds) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (writer_) return VX_ERR_RECORDING;
  writer_ = AviWriter::OpenOutput(path);
  if (!writer_) return VX_ERR_START_RECORD;
  startTick_ = GetTickCount64();
  firstFrameTick_ = lastFrameTick_ = 0;
  lengthMs_ = seconds > 0 ? static_cast<ULONGLONG>(seconds) * 1000 : 0;
  width_ = height_ = 0;
  return VX_OK;
}

LiveRecorder::Outcome LiveRecorder::Add(const uint8_t* jpeg, size_t length) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!writer_) return Outcome::kIdle;
  int width = 0, height = 0;
  if (!ReadJpegSize(jpeg, length, &width, &height)) return Outcome::kGoesOn;  // a broken picture is left out
  const ULONGLONG now = GetTickCount64();
  // The limit is tested before writing, so the picture that arrives at or after it is not part of
  // the file.
  if (lengthMs_ && now - startTick_ >= lengthMs_) return CloseLocked() ? Outcome::kDone : Outcome::kFailed;
  if (width_ == 0) {
    width_ = width;
    height_ = height;
  }
  // Players expect one picture size per file: a picture of another size is left out.
  if (width != width_ || height != height_) return Outcome::kGoesOn;
  // A provisional rate, which CloseLocked replaces once two pictures with different arrival ticks
  // give a real one.
  writer_->SetVideo(width_, height_, kRateBeforeTwoFrames, kMjpg);
  if (!writer_->HasRoomFor(length) || !writer_->WriteVideoFrame(jpeg, length)) {
    CloseLocked();
    return Outcome::kFailed;
  }
  if (firstFrameTick_ == 0) firstFrameTick_ = now;
  lastFrameTick_ = now;
  return Outcome::kGoesOn;
}

LiveRecorder::Outcome LiveRecorder::EndIfDue() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!writer_) return Outcome::kIdle;
  if (!lengthMs_ || GetTickCount64() - startTick_ < lengthMs_) return Outcome::kGoesOn;
  return CloseLocked() ? Outcome::kDone : Outcome::kFailed;
}

bool LiveRecorder::CloseLocked() {
  if (!writer_) return true;
  const uint32_t frames = writer_->VideoFrames();
  if (frames >= 2 && lastFrameTick_ > firstFrameTick_) {
    // The pictures came at the device's pace: the file plays at the rate they really arrived.
    const double rate = (frames - 1) * 1000.0 / static_cast<double>(lastFrameTick_ - firstFrameTick_);
    writer_->SetVideo(width_, height_, rate, kMjpg);
  }
  const bool closed = writer_->Close();
  writer_.reset();
  return closed;
}

int LiveRecorder::Stop() {
  std::lock_guard<std::mutex> hold(mutex_);
  return CloseLocked() ? VX_OK : VX_ERR_STOP_RECORD;
}

bool LiveRecorder::Recording() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return writer_ != nullptr;
}

}  // namespace vxsdk
