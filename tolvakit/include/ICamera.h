#pragma once
// tolvakit's camera interface: one object per RTSP camera. A program calls InitSdk once with
// TOLVAKIT_SDK_VERSION, creates a camera with ICamera_CreateInstance, gives it a notify
// interface, a window and the connection data (Open), and starts it; the camera then connects
// and reconnects by itself on a thread of its own and reports frames, sound and status through
// ICameraNotify on that thread.
//
// The interfaces are abstract classes: call them by name, never through a slot number.
#include <windows.h>

#include <cstdint>

// The identification text InitSdk expects, terminating NUL included.
#define TOLVAKIT_SDK_VERSION "tolva kit(2012.01.06)"

// What Open is given. Zero the whole record before filling it.
struct CameraConnectInfo {
  char host[260];      // dotted IPv4 address or host name, NUL-terminated
  int32_t port;        // RTSP port on TCP
  char user[260];      // account; goes into the request URLs
  char password[260];  // password; goes into the request URLs, never into a log line
  char reserved[260];  // not read
  uint8_t bDisableStream;  // nonzero: run the session without asking for media
};
static_assert(sizeof(CameraConnectInfo) == 1048, "CameraConnectInfo is a fixed record");

// Status codes given to ICameraNotify::OnStatus. 0-3, 7 and 9 are window events, and 6 and 14
// go only to the camera's window as message 0x405: none of those reach OnStatus.
enum eWndMsg {
  eWndMsg_FocusChange = 0,
  eWndMsg_StatusChange = 1,
  eWndMsg_AlarmEvent = 2,
  eWndMsg_VideoEffectChange = 3,
  eWndMsg_Connected = 4,         // the camera answered OPTIONS
  eWndMsg_StartWorking = 5,      // the account's rights are known: setters work from now on
  eWndMsg_DisConnected = 6,
  eWndMsg_ExitFullScreen = 7,
  eWndMsg_LightModeChange = 8,
  eWndMsg_WindowModeChange = 9,
  eWndMsg_VideoMirrorChange = 10,
  eWndMsg_VideoSizeChange = 11,
  eWndMsg_MotionDetect = 12,
  eWndMsg_SpeakStatusChange = 13,
  eWndMsg_RecordStatusChange = 14,
  eWndMsg_VideoColorChange = 15,
  eWndMsg_FpsChange = 16,
  eWndMsg_PtzChange = 17,
  eWndMsg_VideoMaskChange = 18,
  eWndMsg_IRLedChange = 19,
  eWndMsg_PtzStatusChange = 20,
  eWndMsg_PtzPresetCfgChange = 21,
  eWndMsg_ConnectFail = 22,      // one connection attempt failed; the camera tries again
};

// Codes of ICamera::GetLastError.
enum eCameraError {
  eCameraError_OK = 0,
  eCameraError_Unknown = 1,     // Start could not create the camera's thread
  eCameraError_NoInitSDK = 2,
  eCameraError_Busy = 3,        // Open or Start while the camera's thread runs
};

class ICamera;

// Implemented by the camera's user. Called on the camera's own thread: return quickly.
class ICameraNotify {
 public:
  // One whole frame: a JFIF picture, or an H.264 access unit whose NAL units each begin with
  // 00 00 00 01.
  virtual void OnVideoFrame(ICamera* camera, const unsigned char* data, int length) = 0;
  // 16-bit mono PCM at 8000 samples per second; length in bytes.
  virtual void OnAudioFrame(ICamera* camera, const unsigned char* data, int length) = 0;
  // One of the eWndMsg codes that reach the user (4, 5, 8, 10-13, 15-22).
  virtual void OnStatus(int code) = 0;
  virtual ~ICameraNotify() {}
};

// One camera. Results are 0 for success and -1 for failure unless said otherwise. Setters need
// status 5 of the current session (else -1, nothing sent); they return once the camera's
// thread has sent the request, and getters show a new value only when the camera confirms it.
class ICamera {
 public:
  virtual int SetNotify(ICameraNotify* notify) = 0;
  virtual ICameraNotify* GetNotify() = 0;
  // The window the camera draws its JPEG pictures into.
  virtual int SetMainWnd(HWND window) = 0;
  virtual int Open(const CameraConnectInfo* info) = 0;
  virtual int Start() = 0;
  // Ends the session without reconnecting and waits for the camera's thread (called on the
  // camera's own thread, e.g. from OnStatus, it does not wait).
  virtual int Close() = 0;
  // Ends the session without reconnecting; does not wait for the thread.
  virtual int Stop() = 0;
  virtual int GetLastError() = 0;
  virtual const char* GetErrorText(int code) = 0;
  virtual int Redraw() = 0;
  // Nonzero mutes the camera's sound on this PC (the default), zero lets it play.
  virtual int SetMute(int mute) = 0;
  virtual int GetMute() = 0;
  // The value of the account's right (e.g. "ptz", "videocfg"); 0 when not granted.
  virtual int HasRight(const char* name) = 0;
  // "up", "down", "left", "right", "leftright", "updown" or "stop", in any case.
  virtual int PtzMove(const char* direction) = 0;
  virtual int GetFps() = 0;
  virtual int SetFps(int fps) = 0;
  virtual SIZE GetVideoSize() = 0;
  virtual int SetVideoSize(int width, int height) = 0;
  virtual int GetLightMode() = 0;  // -1 until the camera reported one
  virtual int SetLightMode(int mode) = 0;
  virtual int GetMirror(int* horizontal, int* vertical) = 0;
  virtual int SetMirror(int horizontal, int vertical) = 0;
  virtual int GetVideoColor(int* brightness, int* contrast, int* hue, int* saturation) = 0;
  virtual int SetVideoColor(int brightness, int contrast, int hue, int saturation) = 0;
  // A request and its reply, or a message of the camera (request null), as the camera's own
  // description of the device takes them in.
  virtual int OnBoardResponse(const char* request, const char* response) = 0;
  virtual int OnBoardNotify(const char* text) = 0;
  virtual ~ICamera() {}
};

#ifdef TOLVAKIT_BUILDING_DLL
#define TOLVAKIT_API
#else
#define TOLVAKIT_API __declspec(dllimport)
#endif

extern "C" {
// 0 when versionText is TOLVAKIT_SDK_VERSION (the first such call starts Winsock), else -1.
TOLVAKIT_API int __cdecl InitSdk(const char* versionText);
// A new camera, or null before a successful InitSdk.
TOLVAKIT_API ICamera* __cdecl ICamera_CreateInstance();
// Ends the camera's session and thread and frees it.
TOLVAKIT_API void __cdecl ICamera_DestroyInstance(ICamera* camera);
}
