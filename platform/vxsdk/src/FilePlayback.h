#pragma once
#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "AviReader.h"
#include "thread/OwnThread.h"
#include "PictureOutput.h"
#include "VxObject.h"

namespace vxsdk {

// A record file played into a window on a thread of its own, at the file's rate times the speed.
// It opens paused on its first picture. At the end the thread reports VX_EVENT_FILE_END on
// itself and ends; playing or seeking again starts a new one.
class FilePlayback : public VxObject, public std::enable_shared_from_this<FilePlayback> {
 public:
  // Null when the file cannot be read as a recording.
  static std::shared_ptr<FilePlayback> Open(const std::string& path, HWND window);

  bool Start();
  void Close() override;

  // The commands of VX_SDK_PlayBackControl.
  int Control(unsigned command, int value, int* out);
  int CapturePicture(const std::string& path) const { return output_.SaveBitmap(path); }

  // Speed for a speed code, or 0 for a code outside -9..10.
  static double SpeedOfCode(int code);

 private:
  enum class State { kPlaying, kPaused, kEnding, kEnded };

  FilePlayback(std::unique_ptr<AviReader> reader, HWND window);
  void Run();
  // Plays from the current frame until the end, a stop or a seek; true at the end.
  bool PlayUntilEnd(std::unique_lock<std::mutex>& hold);
  // Sets the clock so that the current frame is due now.
  void RestartClockLocked();
  int Resume();
  int Seek(int percent);
  // After the end: starts a new thread from the current frame.
  int RestartLocked(std::unique_lock<std::mutex>& hold);

  std::unique_ptr<AviReader> reader_;  // read by the playing thread only, after Open
  PictureOutput output_;
  std::mutex threadMutex_;  // starting and joining the thread, apart from the state's lock
  wvthread::OwnThread thread_;

  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::kPaused;
  bool stop_ = false;
  bool restartAfterEnd_ = false;
  uint32_t nextFrame_ = 0;
  uint32_t shownFrame_ = 0;
  double speed_ = 1.0;
  // The clock: clockFrame_ is due at clockTick_.
  ULONGLONG clockTick_ = 0;
  uint32_t clockFrame_ = 0;
};

}  // namespace vxsdk
