#pragma once
// One camera object of the SDK: ICamera on top of the camera's thread and RTSP window. The
// camera keeps a description of the device of its own, fed with every matched reply and
// message of the session, whose events become ICameraNotify::OnStatus calls and whose values
// the getters return.
#include <string>

#include "Board.h"
#include "ICamera.h"
#include "RtspClientThread.h"
#include "RtspProtocolSink.h"

namespace tolvakit {

class CCamera : public ICamera, public IRtspProtocolSink, public IBoardSink {
 public:
  CCamera();
  ~CCamera() override;
  CCamera(const CCamera&) = delete;
  CCamera& operator=(const CCamera&) = delete;

  // Frees the camera: at once, or, when called on the camera's own thread (from a callback) or
  // when that thread does not end within its bound, once that thread has ended.
  void Destroy();

  int SetNotify(ICameraNotify* notify) override;
  ICameraNotify* GetNotify() override;
  int SetMainWnd(HWND window) override;
  int Open(const CameraConnectInfo* info) override;
  int Start() override;
  int Close() override;
  int Stop() override;
  int GetLastError() override;
  const char* GetErrorText(int code) override;
  int Redraw() override;
  int SetMute(int mute) override;
  int GetMute() override;
  int HasRight(const char* name) override;
  int PtzMove(const char* direction) override;
  int GetFps() override;
  int SetFps(int fps) override;
  SIZE GetVideoSize() override;
  int SetVideoSize(int width, int height) override;
  int GetLightMode() override;
  int SetLightMode(int mode) override;
  int GetMirror(int* horizontal, int* vertical) override;
  int SetMirror(int horizontal, int vertical) override;
  int GetVideoColor(int* brightness, int* contrast, int* hue, int* saturation) override;
  int SetVideoColor(int brightness, int contrast, int hue, int saturation) override;
  int OnBoardResponse(const char* request, const char* response) override;
  int OnBoardNotify(const char* text) override;

  // IRtspProtocolSink: what the camera's window hands on.
  int WriteRtspData(const void* data, int length) override;
  int OnProtocolError() override;
  int OnRtspResponse(const char* request, const char* reply) override;
  int OnRtspMessage(const char* text) override;
  int OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length,
                   unsigned timestamp) override;
  int OnAudioFrame(int encoding, const unsigned char* data, int length, unsigned timestamp) override;
  // IBoardSink: events of the camera's board, and failed attempts from the window.
  int OnBoardEvent(int code) override;

 private:
  // The text as a SET_PARAMETER of the session: 0 when sent, -1 when not.
  int Send(const char* text);
  // From another thread: disconnects, quits and waits (bounded) for the camera's thread; false
  // when it still runs.
  bool StopAndWait();
  bool SettingAllowed(bool needsVideoConfig);
  void RememberPassword();
  void ForgetPassword();

  ICameraNotify* notify_ = nullptr;
  int lastError_ = eCameraError_OK;
  CameraConnectInfo info_{};
  std::string password_;  // registered with the log's mask while the camera holds it
  CBoard board_;
  CRtspClientThread thread_;
};

}  // namespace tolvakit
