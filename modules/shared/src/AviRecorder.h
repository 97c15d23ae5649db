#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "AviWriter.h"
#include "PictureRecorder.h"
#include "RecordFrameQueue.h"
#include "thread/BoundedThread.h"

namespace camshared {

// The library's recording frame rates (set by Init): for 640-, 320- and 160-pixel-wide
// pictures, and whether they are used instead of the measured rate.
struct RecordingRateSettings {
  int rate640 = 0;
  int rate320 = 0;
  int rate160 = 0;
  bool useConfiguredRates = false;
};

// The camera's sound packets as the recorder decodes them: ADPCM bytes per packet (each written
// as four times as many PCM bytes), and whether each packet starts from a fresh decoder state.
struct RecordAudioFormat {
  size_t adpcmBytes = 160;
  bool decoderRestarts = false;
};

// What the recorder needs of its session.
class RecorderHost {
 public:
  virtual ~RecorderHost() = default;
  virtual RecordingRateSettings RecordRates() const = 0;
  // Folder under which generated file names are made; empty for the current folder.
  virtual std::string RecordRoot() const = 0;
  // A recording ended, on the record thread, after its file was closed: done when it was
  // stopped or reached its length; not done when the disk ran short or a write failed.
  virtual void OnRecordingEnded(bool done) = 0;
};

// A session's recorder: writes the camera's JPEG pictures unchanged as the "MJPG" video track
// of an AVI file and its sound, decoded to PCM, as the audio track. The video thread hands
// pictures and sound in; a record thread of its own writes them.
class CAviRecorder : public PictureRecorder, public std::enable_shared_from_this<CAviRecorder> {
 public:
  enum EndResult { kStopped = 0, kLengthReached = 1, kDiskShort = 2, kWriteFailed = 3 };
  static constexpr unsigned kSpaceCheckMs = 300000;
  static constexpr size_t kMaxAudioPackets = 2560;
  static constexpr DWORD kStopWaitMs = 5000;

  // clock: milliseconds; GetTickCount64 when null.
  CAviRecorder(RecorderHost& host, std::function<uint64_t()> clock = nullptr, RecordAudioFormat audio = {});
  ~CAviRecorder() override;
  CAviRecorder(const CAviRecorder&) = delete;
  CAviRecorder& operator=(const CAviRecorder&) = delete;

  // Every picture the session draws; queued for the file while recording.
  void PutFrame(const uint8_t* jpeg, size_t length, int width, int height);
  // PictureRecorder: the picture output's hand-over. Every recording is written through the AVI
  // writer, so there is no writer kind to note.
  void MarkHasVideo() override {}
  void PutVideo(const uint8_t* jpeg, size_t length, int width, int height) override {
    PutFrame(jpeg, length, width, height);
  }
  // Every ADPCM packet the camera sends; kept for the file while recording.
  void PutAudio(const uint8_t* adpcm, size_t length);

  // path: a file path when it contains ".avi", else a name for the folder that the file is made
  // in. 1 started (or already recording); -3 no picture arrived within 2 seconds; -4 the file
  // could not be made (bad name, disk short included), the last recording has not ended or its
  // thread could not start. The record thread holds hostKeeper (the host's own shared pointer)
  // and, for a recorder owned by shared pointers, the recorder until it ends, so a thread that
  // outlasts its stop (a disk that stalls) never reaches a freed recorder or host.
  int Start(const std::string& path, int seconds, std::shared_ptr<void> hostKeeper = nullptr);
  // Ends the recording and waits up to kStopWaitMs for its thread; one still writing then is
  // reported and ends on its own.
  void Stop();
  // Forgets the caller's text and the picture size, as at a fresh start of live video.
  void Reset();

  bool Recording() const { return recording_; }
  // From the start of Start until the record thread has ended.
  bool Running() const { return running_; }
  std::string CurrentFile() const;
  size_t QueuedFrames() const { return frames_.Queued(); }

 private:
  void RecordThread();
  int OpenFile();
  bool ContinueInNewFile(int width, int height);
  bool OpenWriter(const std::string& path, int width, int height);
  // False when the frame is declined (configured rates: it comes too soon after the last one).
  bool SetVideoRate(float measured);
  void CountWrittenPicture();
  float RateForWidth(int width, float otherwise) const;
  bool FileHasRoomFor(size_t pictureBytes);
  bool WriteAudio();
  bool ThreadRunning() const;

  RecorderHost& host_;
  std::function<uint64_t()> clock_;
  RecordAudioFormat audioFormat_;
  std::mutex controlMutex_;  // Start, Stop and Reset

  std::atomic<bool> running_{false};
  std::atomic<bool> recording_{false};
  wvthread::BoundedThread thread_{"recording"};

  // Written by the video thread.
  std::mutex frameMutex_;
  uint64_t lastQueued_ = 0;
  size_t lastFrameLength_ = 0;
  int width_ = 0;
  int height_ = 0;

  RecordFrameQueue frames_;
  std::mutex audioMutex_;
  std::deque<std::vector<uint8_t>> audio_;  // oldest first
  AdpcmState audioState_;

  // The open file: set by Start before the record thread runs, then the thread's own.
  mutable std::mutex fileMutex_;
  std::string filePath_;
  std::string callerText_;
  std::unique_ptr<AviWriter> writer_;
  int fileWidth_ = 0;
  int fileHeight_ = 0;
  float rate_ = 20;
  float openRate_ = 20;
  double fileSeconds_ = 0;  // measured time from the file's first picture to its last
  int lengthSeconds_ = 3600;
  uint64_t startTime_ = 0;  // of the recording, for its length
};

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
