#pragma once
// One DirectShow filter graph for the DirectShow player: renders a file, puts the video
// renderer into a window, routes the graph's events to a window as WM_GRAPHNOTIFY, and
// controls running, position, rate, full screen and snapshots. It makes no COM start-up calls of
// its own: the thread that builds it has COM running (the pane's open thread does).
#include <windows.h>

#include "playback/FrameGrabber.h"

struct IGraphBuilder;
struct IMediaControl;
struct IMediaEventEx;
struct IBasicVideo;
struct IBasicAudio;
struct IVideoWindow;
struct IMediaSeeking;

class CFilterGraph {
 public:
  CFilterGraph();
  virtual ~CFilterGraph();
  CFilterGraph(const CFilterGraph&) = delete;
  CFilterGraph& operator=(const CFilterGraph&) = delete;

  virtual bool CreateGraph();
  virtual void FreeGraph();
  // Holds the given graph instead (with a reference of its own); none frees the graph only.
  virtual bool AttachGraph(IGraphBuilder* builder);
  bool QueryGraphInterfaces();
  IMediaEventEx* GetEventInterface() const { return m_events; }

  // Paths of more than MAX_PATH characters are refused, never cut. A frame grabber is set in
  // front of the video renderer where the graph takes one.
  bool OpenFile(const char* path);
  // The renderer's window becomes a child of window (hidden when window is null).
  bool AttachVideoWindow(HWND window);
  bool PlaceVideoWindow(int left, int top, int width, int height);
  bool SetEventWindow(HWND window);

  bool Run();
  bool Pause();
  bool Stop();
  // Waits until the graph has finished changing state (a graph starting to run is still
  // loading its first pictures, and does not know its length yet).
  bool WaitUntilSettled(DWORD milliseconds) const;
  bool IsRunning() const;
  bool IsPaused() const;
  bool IsStopped() const;

  bool SetFullScreenMode(bool on);
  bool IsFullScreenMode() const;

  bool GetPosition(double* seconds) const;
  bool GetDuration(double* seconds) const;
  bool SetPosition(double seconds);
  bool SetRate(double rate);

  // The current picture as a BMP file: the last one decoded (the frame grabber's), else the
  // renderer's image, else what the video window shows on the screen.
  bool SaveFrameBitmap(const char* path);
  bool HasFrameGrabber() const { return m_frames.Inserted(); }

  // True when one of the graph's filters renders sound.
  bool HasAudioRenderer() const;

 private:
  bool RegisterInRot();
  void RevokeFromRot();
  // -1 when the state cannot be read.
  long ReadState() const;
  bool SaveGrabbedFrame(const wchar_t* path);
  bool SaveRendererImage(const wchar_t* path);
  bool SaveWindowPicture(const wchar_t* path);

  IGraphBuilder* m_builder = nullptr;
  IMediaControl* m_control = nullptr;
  IMediaEventEx* m_events = nullptr;
  IBasicVideo* m_basicVideo = nullptr;
  IBasicAudio* m_basicAudio = nullptr;
  IVideoWindow* m_videoWindow = nullptr;
  IMediaSeeking* m_seeking = nullptr;
  CFrameGrabber m_frames;
  DWORD m_rotCookie = 0;
  HWND m_owner = nullptr;
};
