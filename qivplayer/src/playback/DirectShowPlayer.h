#pragma once
// The play pane's engine for every file that is not the device SDK's own: a DirectShow graph
// that renders the file into the pane's video window and reports the end of the file.
#include <ctime>
#include <memory>

#include "playback/FilterGraph.h"
#include "playback/MediaPlayer.h"

class CDirectShowPlayer : public CMediaPlayer {
 public:
  CDirectShowPlayer() = default;
  ~CDirectShowPlayer() override;

  bool SeekPermyriad(int permyriad) override;
  int GetProgress() override;
  void EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool Stop() override;
  bool Pause() override;
  bool Run() override;
  // Paths shorter than 19 characters are refused. The window is kept by its handle only: an open
  // runs on a thread of its own, which must not reach into the pane's window object.
  bool Open(const char* path, HWND window) override;
  CString GetClockText(int permyriad) override;
  bool FitVideo(int left, int top, int width, int height) override;
  int IsEnded() override { return m_ended; }
  bool GetDuration(double* seconds) override;
  bool GetPosition(double* seconds) override;
  bool SetPosition(double seconds) override;
  bool SetVideoWindow(HWND window) override;
  void SetEndCallBack(MediaPlayerEndCallback callback, void* user) override;
  bool Snapshot(const char* path) override;
  void Close() override;
  void SetNotifyWindow(HWND window) override;
  bool SetRate(double rate) override;

  // The graph's waiting events, on the user-interface thread (its pane runs them on the video
  // window's WM_GRAPHNOTIFY); the end of the file calls the end callback once.
  void HandleGraphEvents();
  bool HasGraph() const { return m_graph != nullptr; }
  bool WaitUntilSettled(DWORD milliseconds) const { return m_graph && m_graph->WaitUntilSettled(milliseconds); }

  static constexpr size_t kShortestPath = 19;

 private:
  std::unique_ptr<CFilterGraph> m_graph;
  HWND m_videoWindow = nullptr;
  int m_clock = 0;
  int m_ended = 0;
  double m_cachedDuration = 0;
  time_t m_startTime = 0;
  MediaPlayerEndCallback m_endCallback = nullptr;
  void* m_endUser = nullptr;
};
