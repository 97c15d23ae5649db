#include "AviRecorder.h"

#include <algorithm>

#include "DiskSpace.h"
#include "RecordPaths.h"
#include "seams/Seams.h"

namespace camshared {
namespace {

constexpr int kFrameWaitPolls = 40;
constexpr DWORD kFrameWaitPollMs = 50;
constexpr uint64_t kMinFrameIntervalMs = 20;
constexpr float kDefaultRate = 20;
constexpr float kMinMeasuredRate = 3;
constexpr float kMaxMeasuredRate = 25;
// The PCM of the longest sound packet any camera sends: the stack buffer of one decode.
constexpr size_t kLargestAudioPcmBytes = 4 * 512;

uint64_t TickClock() { return GetTickCount64(); }

SYSTEMTIME LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now;
}

}  // namespace

CAviRecorder::CAviRecorder(RecorderHost& host, std::function<uint64_t()> clock, RecordAudioFormat audio)
    : host_(host), clock_(clock ? std::move(clock) : TickClock), audioFormat_(audio) {
  audioFormat_.adpcmBytes = std::min(audioFormat_.adpcmBytes, kLargestAudioPcmBytes / 4);
}

// Run last by the record thread itself when it held the last reference; otherwise the thread
// has ended (the recorder is not freed under it: it holds the recorder while it runs).
CAviRecorder::~CAviRecorder() { Stop(); }

std::string CAviRecorder::CurrentFile() const {
  std::lock_guard<std::mutex> hold(fileMutex_);
  return filePath_;
}

bool CAviRecorder::ThreadRunning() const { return thread_.Running(); }

void CAviRecorder::PutFrame(const uint8_t* jpeg, size_t length, int width, int height) {
  if (!jpeg) return;
  std::lock_guard<std::mutex> hold(frameMutex_);
  if (recording_) {
    const uint64_t now = clock_();
    const uint64_t interval = now - lastQueued_;
    if (interval <= kMinFrameIntervalMs) return;
    if (frames_.Put(jpeg, length, width, height, 1000.0f / static_cast<float>(interval))) lastQueued_ = now;
  }
  lastFrameLength_ = length;
  width_ = width;
  height_ = height;
}

void CAviRecorder::PutAudio(const uint8_t* adpcm, size_t length) {
  if (!adpcm || !recording_) return;
  std::lock_guard<std::mutex> hold(audioMutex_);
  if (audio_.size() >= kMaxAudioPackets) return;
  // Bytes beyond what the sound track takes are never read: they are not kept either.
  audio_.emplace_back(adpcm, adpcm + std::min(length, audioFormat_.adpcmBytes));
}

int CAviRecorder::Start(const std::string& path, int seconds, std::shared_ptr<void> hostKeeper) {
  std::lock_guard<std::mutex> hold(controlMutex_);
  if (recording_) return 1;
  running_ = true;
  {
    std::lock_guard<std::mutex> file(fileMutex_);
    filePath_ = path.find(".avi") != std::string::npos ? path : std::string();
    callerText_ = path;
  }
  auto pictureArrived = [this] {
    std::lock_guard<std::mutex> frame(frameMutex_);
    return lastFrameLength_ > 0;
  };
  for (int i = 0; i < kFrameWaitPolls && !pictureArrived(); ++i) Sleep(kFrameWaitPollMs);
  if (!pictureArrived()) {
    running_ = false;
    return -3;
  }
  // The last recording's thread still owns its file.
  if (ThreadRunning()) {
    running_ = false;
    return -4;
  }
  if (OpenFile() <= 0) {
    running_ = false;
    return -4;
  }
  lengthSeconds_ = seconds;
  {
    std::lock_guard<std::mutex> audio(audioMutex_);
    audio_.clear();
  }
  audioState_ = AdpcmState();
  startTime_ = clock_();
  recording_ = true;
  std::shared_ptr<CAviRecorder> self = weak_from_this().lock();
  if (!thread_.Start([this, self, hostKeeper] { RecordThread(); })) {
    recording_ = false;
    std::lock_guard<std::mutex> file(fileMutex_);
    writer_.reset();
    running_ = false;
    return -4;
  }
  return 1;
}

void CAviRecorder::Stop() {
  std::lock_guard<std::mutex> hold(controlMutex_);
  if (!recording_) return;
  recording_ = false;
  // On the record thread itself (a host that stops from its end callback) nothing is waited for.
  thread_.Stop(kStopWaitMs);
}

void CAviRecorder::Reset() {
  std::lock_guard<std::mutex> hold(controlMutex_);
  {
    std::lock_guard<std::mutex> file(fileMutex_);
    callerText_.clear();
  }
  std::lock_guard<std::mutex> frame(frameMutex_);
  width_ = 0;
  height_ = 0;
  lastFrameLength_ = 0;
  if (!recording_) running_ = false;
}

float CAviRecorder::RateForWidth(int width, float otherwise) const {
  const RecordingRateSettings rates = host_.RecordRates();
  int configured;
  switch (width) {
    case 640: configured = rates.rate640; break;
    case 320: configured = rates.rate320; break;
    case 160: configured = rates.rate160; break;
    default: return otherwise > 0 ? otherwise : kDefaultRate;
  }
  return configured > 0 ? static_cast<float>(configured) : kDefaultRate;
}

bool CAviRecorder::OpenWriter(const std::string& path, int width, int height) {
  if (!RecordSpaceAvailable(path)) return false;
  writer_ = AviWriter::OpenOutput(path);
  if (!writer_) return false;
  filePath_ = path;
  fileWidth_ = width;
  fileHeight_ = height;
  rate_ = RateForWidth(width, rate_);
  openRate_ = rate_;
  fileSeconds_ = 0;
  writer_->SetVideo(fileWidth_, fileHeight_, rate_, "MJPG");
  writer_->SetSizeLimit(seams::RecordFileLimitBytes(AviWriter::kLargestFile));
  return true;
}

int CAviRecorder::OpenFile() {
  int width, height;
  {
    std::lock_guard<std::mutex> frame(frameMutex_);
    width = width_;
    height = height_;
  }
  std::lock_guard<std::mutex> file(fileMutex_);
  std::string path = filePath_;
  if (path.empty()) path = MakeRecordPath(host_.RecordRoot(), callerText_, LocalNow());
  if (path.empty()) return -1;
  writer_.reset();
  return OpenWriter(path, width, height) ? 1 : 0;
}

// The picture size changed, or the file is full: the file so far is closed and the recording
// goes on in a new file beside it, named by the time of the change.
bool CAviRecorder::ContinueInNewFile(int width, int height) {
  std::lock_guard<std::mutex> file(fileMutex_);
  const bool closed = writer_->Close();
  writer_.reset();
  if (!closed) return false;
  const std::string path = NextRecordPathBeside(filePath_, LocalNow());
  return !path.empty() && OpenWriter(path, width, height);
}

bool CAviRecorder::SetVideoRate(float measured) {
  const RecordingRateSettings rates = host_.RecordRates();
  if (rates.useConfiguredRates) {
    if (measured > RateForWidth(fileWidth_, openRate_)) return false;
    rate_ = measured;
  } else {
    rate_ = std::min(std::max(measured, kMinMeasuredRate), kMaxMeasuredRate);
  }
  return true;
}

// The file's rate is that of the whole file, from the measured intervals between the pictures
// written to it, so one late picture at the end cannot make the recording play too fast or too
// slow. The first picture of a file has no interval of its own; until a second one is written
// the file keeps the rate it was opened with.
void CAviRecorder::CountWrittenPicture() {
  const uint32_t pictures = writer_->VideoFrames();
  if (pictures < 2) return;
  fileSeconds_ += 1.0 / rate_;
  writer_->SetVideo(fileWidth_, fileHeight_, (pictures - 1) / fileSeconds_, "MJPG");
}

// The picture and the sound waiting to follow it, with room to spare for sound that arrives
// meanwhile, still fit into the file.
bool CAviRecorder::FileHasRoomFor(size_t pictureBytes) {
  size_t pendingAudio;
  {
    std::lock_guard<std::mutex> hold(audioMutex_);
    pendingAudio = audio_.size();
  }
  constexpr size_t kChunkOverhead = 8 + 16;  // chunk header and index entry
  constexpr size_t kSpare = 64 * 1024;
  return writer_->HasRoomFor(pictureBytes + pendingAudio * (audioFormat_.adpcmBytes * 4 + kChunkOverhead) + kSpare);
}

bool CAviRecorder::WriteAudio() {
  for (;;) {
    std::vector<uint8_t> packet;
    {
      std::lock_guard<std::mutex> hold(audioMutex_);
      if (audio_.empty()) return true;
      packet = std::move(audio_.front());
      audio_.pop_front();
    }
    int16_t pcm[kLargestAudioPcmBytes / 2] = {};
    if (audioFormat_.decoderRestarts) audioState_ = AdpcmState();
    AdpcmDecode(packet.data(), std::min(packet.size(), audioFormat_.adpcmBytes), pcm, audioState_);
    writer_->SetAudio(1, 8000, 16, 1);
    if (!writer_->WriteAudio(pcm, audioFormat_.adpcmBytes * 4)) return false;
  }
}

void CAviRecorder::RecordThread() {
  const uint64_t spaceCheckMs = seams::RecordSpaceCheckMs(kSpaceCheckMs);
  uint64_t lengthStart = startTime_;
  uint64_t lastSpaceCheck = lengthStart;
  float skippedSeconds = 0;
  EndResult result = kStopped;

  while (recording_) {
    Sleep(1);
    RecordFrameSlot* slot = frames_.Oldest();
    if (!slot) continue;
    // A frame that follows declined ones stands for their time too.
    if (skippedSeconds > 0 && slot->rate > 0) slot->rate = 1 / (skippedSeconds + 1 / slot->rate);
    if (!SetVideoRate(slot->rate)) {
      skippedSeconds = 1 / slot->rate;
      frames_.Release(slot);
      continue;
    }
    skippedSeconds = 0;
    if (!recording_) {
      frames_.Release(slot);
      break;
    }
    if (slot->length == 0) {
      frames_.Release(slot);
      continue;
    }
    const uint64_t now = clock_();
    if (now - lastSpaceCheck >= spaceCheckMs) {
      lastSpaceCheck = now;
      if (!RecordSpaceAvailable(CurrentFile())) {
        frames_.Release(slot);
        result = kDiskShort;
        break;
      }
    }
    if (slot->width != fileWidth_ || slot->height != fileHeight_) {
      if (writer_->VideoFrames() == 0) {
        std::lock_guard<std::mutex> file(fileMutex_);
        fileWidth_ = slot->width;
        fileHeight_ = slot->height;
        writer_->SetVideo(fileWidth_, fileHeight_, rate_, "MJPG");
      } else if (ContinueInNewFile(slot->width, slot->height)) {
        lengthStart = clock_();
      } else {
        frames_.Release(slot);
        result = kDiskShort;
        break;
      }
    }
    // A full file is no reason to lose the rest of the recording: it goes on in the next file,
    // and the length still counts from where this file began.
    if (!FileHasRoomFor(slot->length) && !ContinueInNewFile(fileWidth_, fileHeight_)) {
      frames_.Release(slot);
      result = kDiskShort;
      break;
    }
    const bool lengthReached = clock_() - lengthStart > static_cast<uint64_t>(lengthSeconds_) * 1000;
    const bool written = writer_->WriteVideoFrame(slot->data.data(), slot->length);
    if (written) CountWrittenPicture();
    frames_.Release(slot);
    if (!written || !WriteAudio()) {
      result = kWriteFailed;
      break;
    }
    if (lengthReached) {
      result = kLengthReached;
      break;
    }
  }

  {
    std::lock_guard<std::mutex> file(fileMutex_);
    if (writer_ && !writer_->Close() && result <= kLengthReached) result = kWriteFailed;
    writer_.reset();
  }
  frames_.Clear();
  {
    std::lock_guard<std::mutex> hold(audioMutex_);
    audio_.clear();
  }
  recording_ = false;
  running_ = false;
  host_.OnRecordingEnded(result == kStopped || result == kLengthReached);
}

}  // namespace camshared
