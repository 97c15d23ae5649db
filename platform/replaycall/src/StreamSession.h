#pragma once
#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CallbackGate.h"
#include "PlaybackProtocol.h"
#include "RatePace.h"
#include "Replaycall.h"
#include "StreamPicture.h"
#include "WireSocket.h"
#include "thread/OwnThread.h"

namespace replaycall {

// One played or downloaded stream: its own connection and the thread that reads it. A playback
// paces the frames by their times (the server sends as fast as it can) and draws each video
// frame; a download hands on the bytes as they come and tells whether the stream was whole.
// The thread keeps the session alive; the user's callbacks are reached only through the gate,
// which Close shuts.
class StreamSession : public std::enable_shared_from_this<StreamSession> {
 public:
  StreamSession(uint32_t id, uint32_t login, int mode, HWND window);
  StreamSession(const StreamSession&) = delete;
  StreamSession& operator=(const StreamSession&) = delete;

  // Connects, sends the open request and reads the server's answer.
  int Open(const sockaddr_in& peer, long connectTimeoutMs, uint32_t openMode, const void* payload, uint32_t length);

  uint32_t Login() const { return login_; }
  uint32_t StreamId() const { return streamId_; }
  bool IsDownload() const { return mode_ == RC_OPEN_DOWNLOAD; }

  void SetStateCallback(ReplaycallStateCallBack callback, void* user);
  // Starts the download's thread: RC_ERR_THREAD when it cannot start.
  int SetDownloadCallback(ReplaycallDownloadCallBack callback, void* user);
  // RC_ERR_THREAD when the playback's thread cannot start.
  int Play();
  void Stop();
  // Stops, shuts the callbacks' gate and waits (bounded) for the thread: RC_OK, or RC_ERR_WAIT
  // when the thread was still inside a callback.
  int Close();
  void SetRate(int code);
  int StepOneFrame();
  void SetMute(bool mute) { mute_ = mute; }
  // The next frame starts a new pace: the server has moved the stream.
  void Repace();
  int Snapshot(const std::string& path) { return picture_.Save(path) ? RC_OK : RC_ERR_SNAPSHOT; }
  void Counts(int* video, int* audioPlayed, int* audioDropped) const;

 private:
  enum class Outcome { kEnded, kFailed, kStopped };

  int StartThread(void (StreamSession::*body)());
  void RunPlayback();
  Outcome PlayFrames();
  void RunDownload();
  void HandOn(const char* data, uint32_t length);
  // Waits until the frame at timeMs is due (or may be shown at once when stepping); false when
  // the stream was stopped meanwhile.
  bool WaitUntilDue(uint32_t timeMs);
  void Report(int state);

  const uint32_t id_;
  const uint32_t login_;
  const int mode_;
  const HWND window_;
  const long readTimeoutMs_;
  uint32_t streamId_ = 0;
  WireSocket socket_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> started_{false};

  std::mutex paceLock_;
  std::condition_variable paceChanged_;
  RatePace pace_{1, 1};
  bool paused_ = false;
  int stepsAllowed_ = 0;
  bool repace_ = true;
  ULONGLONG anchorTick_ = 0;
  uint32_t anchorTimeMs_ = 0;

  std::atomic<bool> mute_{true};
  std::atomic<int> videoFrames_{0};
  std::atomic<int> audioPlayed_{0};
  std::atomic<int> audioDropped_{0};

  CallbackGate gate_;
  std::mutex callbackLock_;
  ReplaycallStateCallBack stateCallback_ = nullptr;
  void* stateUser_ = nullptr;
  ReplaycallDownloadCallBack downloadCallback_ = nullptr;
  void* downloadUser_ = nullptr;

  StreamPicture picture_;
  wvthread::OwnThread thread_;
};

}  // namespace replaycall
