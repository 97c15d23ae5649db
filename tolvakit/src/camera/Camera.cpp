/*
 * Carries out the SDK's camera calls by passing them to the window on the camera's own thread, and
 * hands what the session brings back to the notify object. Open stores the parameters, Start runs
 * the thread, and Stop or Close disconnects and ends it; Open and Start are refused while it runs.
 * Setters check the rights on board_ and send a short text command, but leave board_ alone: its
 * values follow from the replies and messages that come back through the sink methods on the
 * camera's thread.
 */
#include "Camera.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "LogSecrets.h"
#include "LogSink.h"
#include "MessagePump.h"

namespace tolvakit {

namespace {

// The order carries meaning: PtzCode returns the index plus one and PtzMove takes the one off
// again, so "LEFT" gives 3 and is sent as kPtzWords[2], "left".
const char* const kPtzWords[] = {"up", "down", "left", "right", "leftright", "updown", "stop"};

// The PTZ code of a direction word (any case), 0 for an unknown word.
int PtzCode(const char* word) {
  // The bound is the table's length, so a word added there needs a higher bound here.
  for (int i = 0; i < 7; ++i)
    if (strcasecmp(word, kPtzWords[i]) == 0) return i + 1;
  return 0;
}

// Stops at size characters, so a fixed field filled to its last byte, without a closing zero, is
// not read past its end.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

CCamera::CCamera() = default;

// When the end hook deletes the camera this runs on the camera's own thread, which would then wait
// for itself; hence the test.
CCamera::~CCamera() {
  if (!thread_.OnOwnThread()) {
    thread_.Window().Call(kCallDisconnect, 1, CRtspClientThread::kStopWaitMs);
    thread_.Stop();
  }
  ForgetPassword();
}

void CCamera::Destroy() {
  if (thread_.OnOwnThread() && thread_.Running()) {
    // The hook is in place before the quit is asked for. The delete then runs as the thread's last
    // step, after the callback that called Destroy has returned.
    thread_.SetEndHook([this] { delete this; });
    Stop();
    return;
  }
  // HandOverEnd is tried only after a stop that timed out. When it returns false the thread has
  // already passed the point where it takes the hook, so the delete falls to this thread.
  if (!StopAndWait() && thread_.HandOverEnd([this] { delete this; })) {
    // The thread is held up (a callback that does not return): the camera is freed by the
    // thread itself as it ends.
    return;
  }
  delete this;
}

// Two waits follow each other, one for the disconnect and one for the thread's end. Each is
// bounded by 5000 ms, so a stuck thread can hold the caller for about 10 seconds.
bool CCamera::StopAndWait() {
  thread_.Window().Call(kCallDisconnect, 1, CRtspClientThread::kStopWaitMs);
  return thread_.Stop();
}

void CCamera::RememberPassword() {
  // Before anything of the session is logged, its password is masked in every line.
  if (!password_.empty()) return;
  password_ = Field(info_.password, sizeof info_.password);
  if (!password_.empty()) AddLogSecret(password_.c_str());
}

// The mask is taken off by its text, so the copy is cleared afterwards. An empty copy means
// nothing is registered, and a second call does nothing.
void CCamera::ForgetPassword() {
  if (!password_.empty()) RemoveLogSecret(password_.c_str());
  password_.clear();
}

int CCamera::SetNotify(ICameraNotify* notify) {
  notify_ = notify;
  return 0;
}

ICameraNotify* CCamera::GetNotify() { return notify_; }

int CCamera::SetMainWnd(HWND window) {
  thread_.Window().SetMainWnd(window);
  return 0;
}

int CCamera::Open(const CameraConnectInfo* info) {
  if (thread_.Running()) {
    lastError_ = eCameraError_Busy;
    return -1;
  }
  if (!info) return -1;
  info_ = *info;
  board_.SetSink(this);
  RtspConnectParams params;
  params.host = Field(info_.host, sizeof info_.host);
  params.port = info_.port;
  params.user = Field(info_.user, sizeof info_.user);
  params.password = Field(info_.password, sizeof info_.password);
  if (info_.bDisableStream) params.extra = "bDisableStream=1\r\n";
  // Forgetting comes first because RememberPassword returns early while a password is held; a
  // camera opened again with another password would otherwise log the new one unmasked.
  ForgetPassword();
  RememberPassword();
  // Both sinks are set before the thread starts, since Run hands the status sink to the window
  // once, at its beginning.
  thread_.Window().SetCameraSink(this);
  thread_.SetStatusSink(this);
  thread_.SetParams(params);
  return 0;
}

// 0 says that the thread was made, not that the camera answered. The connection is made later on
// that thread, and each failed attempt arrives as OnStatus(22).
int CCamera::Start() {
  if (thread_.Running()) {
    lastError_ = eCameraError_Busy;
    return -1;
  }
  RememberPassword();  // again after a Close
  if (thread_.Start() != 0) {
    lastError_ = eCameraError_Unknown;
    return -1;
  }
  return 0;
}

int CCamera::Close() {
  if (thread_.OnOwnThread()) {
    // Waiting here would wait for ourselves: the thread ends once this callback returns.
    thread_.Window().Call(kCallDisconnect, 1);
    thread_.Quit();
  } else {
    thread_.Window().Call(kCallDisconnect, 1, CRtspClientThread::kStopWaitMs);
    const bool ended = thread_.QuitAndWait();
    DrainMessages(true);
    if (ended) ForgetPassword();  // the thread that logged with it has ended
  }
  board_.Reset();
  return 0;
}

// Unlike Close, this leaves the board as it is and keeps the password masked.
int CCamera::Stop() {
  if (thread_.OnOwnThread()) {
    // Waiting here would wait for ourselves: the thread ends once this callback returns.
    thread_.Window().Call(kCallDisconnect, 1);
    thread_.Quit();
    return 0;
  }
  // The thread has ended when this returns (or is reported late), so the camera can be opened
  // and started again at once.
  StopAndWait();
  return 0;
}

int CCamera::GetLastError() { return lastError_; }

const char* CCamera::GetErrorText(int code) {
  switch (code) {
    case eCameraError_OK:
      return "eCameraError_OK";
    case eCameraError_Unknown:
      return "eCameraError_Unknown";
    case eCameraError_NoInitSDK:
      return "eCameraError_NoInitSDK";
    case eCameraError_Busy:
      return "eCameraError_Busy";
    default:
      return "Unknown Camera Error";
  }
}

int CCamera::Redraw() { return static_cast<int>(thread_.Window().Call(kCallRedraw, 0)); }

// Works before Start as well: without a window the value is stored and used once the sound starts.
// Redraw gives -1 in that case.
int CCamera::SetMute(int mute) { return static_cast<int>(thread_.Window().Call(kCallSetMute, mute)); }

int CCamera::GetMute() { return thread_.Window().Mute(); }

int CCamera::HasRight(const char* name) { return board_.HasRight(name); }

// The light mode needs no "videocfg" right, the other settings do.
bool CCamera::SettingAllowed(bool needsVideoConfig) {
  return board_.ActionReceived() && (!needsVideoConfig || board_.HasRight("videocfg"));
}

// 0 says that the protocol took the text, not that the camera obeyed it.
int CCamera::Send(const char* text) {
  if (!thread_.Window().Handle()) return -1;
  return thread_.Window().Call(kCallSendCommand, reinterpret_cast<LPARAM>(text)) == 0 ? 0 : -1;
}

int CCamera::PtzMove(const char* direction) {
  if (!board_.ActionReceived() || !board_.HasRight("ptz")) return -1;
  const int code = direction ? PtzCode(direction) : 0;
  if (code == 0) return -1;
  if (!board_.ActionReceived() || !board_.HasRight("ptz")) return -1;
  char text[64];
  std::snprintf(text, sizeof text, "cmd=ptz\r\ndir=%s\r\n", kPtzWords[code - 1]);
  return Send(text);
}

int CCamera::GetFps() { return board_.FrameRate(); }

int CCamera::SetFps(int fps) {
  if (!SettingAllowed(true)) return -1;
  if (fps < 0 || fps > 30) {
    TK_LOG(kLogFailure, "invalid fps(%d)", fps);
    return -1;
  }
  // A rate the board already reports counts as success, and nothing is sent.
  if (fps == board_.FrameRate()) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "cmd=fps\r\nfps=%d\r\n", fps);
  return Send(text);
}

SIZE CCamera::GetVideoSize() {
  const auto size = board_.VideoSize();
  return SIZE{size.first, size.second};
}

int CCamera::SetVideoSize(int width, int height) {
  if (!SettingAllowed(true)) return -1;
  TK_LOG(kLogNotice, "CVideoWnd::SetVideoSize(%d,%d)", width, height);
  char text[96];
  std::snprintf(text, sizeof text, "cmd=videosize\r\nwidth=%d\r\nheight=%d\r\n", width, height);
  return Send(text);
}

int CCamera::GetLightMode() { return board_.LightMode(); }

int CCamera::SetLightMode(int mode) {
  if (!SettingAllowed(false)) return -1;
  char text[64];
  std::snprintf(text, sizeof text, "cmd=lightmode\r\nmode=%d\r\n", mode);
  return Send(text);
}

int CCamera::GetMirror(int* horizontal, int* vertical) {
  if (!horizontal || !vertical) return -1;
  const auto mirror = board_.Mirror();
  *horizontal = mirror.first;
  *vertical = mirror.second;
  return 0;
}

int CCamera::SetMirror(int horizontal, int vertical) {
  if (!SettingAllowed(true)) return -1;
  char text[96];
  std::snprintf(text, sizeof text, "cmd=videomirror\r\nhmirror=%d\r\nvmirror=%d\r\n", horizontal, vertical);
  return Send(text);
}

// Any of the pointers may be null, for a caller that wants only some values; GetMirror needs both
// of its own.
int CCamera::GetVideoColor(int* brightness, int* contrast, int* hue, int* saturation) {
  const CBoard::Color color = board_.VideoColor();
  if (brightness) *brightness = color.brightness;
  if (contrast) *contrast = color.contrast;
  if (hue) *hue = color.hue;
  if (saturation) *saturation = color.saturation;
  return 0;
}

int CCamera::SetVideoColor(int brightness, int contrast, int hue, int saturation) {
  if (!SettingAllowed(true)) return -1;
  char text[160];
  // The fixed text is 59 characters and four numbers of at most 11 add 44, so 104 bytes with the
  // closing zero fit in the buffer.
  std::snprintf(text, sizeof text, "cmd=videocolor\r\nbrightness=%d\r\ncontrast=%d\r\nhue=%d\r\nsaturation=%d\r\n",
                brightness, contrast, hue, saturation);
  return Send(text);
}

int CCamera::OnBoardResponse(const char* request, const char* response) {
  board_.Response(request, response);
  return 0;
}

int CCamera::OnBoardNotify(const char* text) {
  board_.Message(text);
  return 0;
}

// Writing belongs to the window, which is the sink the protocol sends through; the camera only
// receives from it.
int CCamera::WriteRtspData(const void*, int) { return -1; }

int CCamera::OnProtocolError() { return -1; }

int CCamera::OnRtspResponse(const char* request, const char* reply) { return OnBoardResponse(request, reply); }

int CCamera::OnRtspMessage(const char* text) { return OnBoardNotify(text); }

int CCamera::OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length, unsigned) {
  // The protocol's board took the size from the pictures when the camera did not state it; the
  // size the getters give follows it.
  if (encoding == kVideoJpeg) board_.TakePictureSize(width, height);
  // The owner gets the picture still coded, as it arrived, and is called on the camera's thread.
  if (notify_) notify_->OnVideoFrame(this, data, length);
  return 0;
}

// Here the data is decoded already: the window passes on its PCM buffer, not the coded bytes.
int CCamera::OnAudioFrame(int, const unsigned char* data, int length, unsigned) {
  if (notify_) notify_->OnAudioFrame(this, data, length);
  return 0;
}

int CCamera::OnBoardEvent(int code) {
  if (notify_) notify_->OnStatus(code);
  return 0;
}

}  // namespace tolvakit
