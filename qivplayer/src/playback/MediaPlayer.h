#pragma once
// A playback engine for one file at a time, as a play pane uses it. Every operation does
// nothing and answers 0, false or "" here; an engine overrides what it offers.
#include <windows.h>

#include "mfc/MfcWindows.h"

using MediaPlayerEndCallback = void (*)(LONG_PTR first, LONG_PTR second, void* user);

class CMediaPlayer {
 public:
  virtual ~CMediaPlayer() = default;

  // True when the file opens and starts with 'M'.
  virtual bool IsOwnFormat(const char* path);
  virtual bool SeekPermyriad(int permyriad) { return false; }
  virtual int GetProgress() { return 0; }
  virtual void EnterFullScreen() {}
  virtual void LeaveFullScreen() {}
  virtual bool Stop() { return false; }
  virtual bool Pause() { return false; }
  virtual bool Run() { return false; }
  virtual bool Open(const char* path, HWND window) { return false; }
  virtual CString GetClockText(int permyriad) { return CString(); }
  virtual bool FitVideo(int left, int top, int width, int height) { return false; }
  virtual int IsEnded() { return 0; }
  virtual bool GetDuration(double* seconds) { return false; }
  virtual bool GetPosition(double* seconds) { return false; }
  virtual bool SetPosition(double seconds) { return false; }
  virtual bool SetVideoWindow(HWND window) { return false; }
  virtual void SetEndCallBack(MediaPlayerEndCallback callback, void* user) {}
  virtual bool Snapshot(const char* path) { return false; }
  virtual void Close() {}
  virtual void SetNotifyWindow(HWND window) {}
  virtual bool SetRate(double rate) { return false; }
};
