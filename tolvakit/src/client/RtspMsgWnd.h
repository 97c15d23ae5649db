#pragma once
// The hidden message-only window of one camera's thread. It owns the camera's TCP socket (in
// window-message mode), the RTSP protocol and the session's media: decoding and drawing JPEG
// frames into the user's window, sound out and talk in, recordings and snapshots. It connects
// with a time-out, watches the link, reconnects after a loss, and runs the calls other threads
// make on it (eMainUICall) on its own thread.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Adpcm.h"
#include "AviWriter.h"
#include "Board.h"
#include "DxAudioInEx.h"
#include "DxAudioOut.h"
#include "FrameRateLimiter.h"
#include "JPG.h"
#include "JpgDecoder.h"
#include "LineBuffer.h"
#include "Mpeg4Codec.h"
#include "RtspProtocol.h"
#include "VideoRender.h"
#include "timing/PictureShowCap.h"

namespace tolvakit {

enum eRtspStatus {
  eRtspStatus_Idle = 0,
  eRtspStatus_Init = 1,
  eRtspStatus_Parsing_Ddns = 2,
  eRtspStatus_Connecting = 3,
  eRtspStatus_Connect_OK = 4,
  eRtspStatus_Working = 5,
  eRtspStatus_DisConnecting = 6,
  eRtspStatus_DisConnect = 7,
  eRtspStatus_Connect_Fail = 8,
};

// Window messages of the RTSP window and of the user's window.
enum RtspWindowMessage : UINT {
  kMsgConnectResult = 0x401,
  kMsgQuit = 0x402,
  kMsgSocketEvent = 0x403,
  kMsgResponse = 0x404,     // to the user's window: wParam request (0 for a camera message), lParam reply
  kMsgHostLookup = 0x405,   // to the RTSP window: a host lookup ended
  kMsgMainNotice = 0x405,   // to the user's window: wParam eWndMsg_DisConnected or eWndMsg_RecordStatusChange
  kMsgMainUICall = 0x414,
};

// eMainUICall codes: what other threads ask of the window.
enum eMainUICall {
  kCallRedraw = 0,
  kCallSetStretch = 1,
  kCallSetMute = 2,
  kCallDisconnect = 3,
  kCallSendCommand = 4,
  kCallSetMargins = 5,
  kCallStartRecord = 6,
  kCallStopRecord = 7,
  kCallSnapshot = 8,
  kCallSetOsd = 9,
  kCallReserved = 10,
  kCallSetRecordFps = 11,
  kCallGetStreamPath = 12,
  kCallUploadFile = 13,
  kCallToggleAudio = 14,
};

struct RecordRequest {
  int32_t reserved;
  const char* path;  // UTF-8
};

struct OsdSettings {
  int32_t enabled;
  const char* text;
  COLORREF textColour;
  COLORREF background;
};

struct UploadRequest {
  const char* name;
  const uint8_t* data;
  int32_t length;
};

class CRtspMsgWnd : public IRtspProtocolSink, public IBoardSink {
 public:
  static constexpr UINT kConnectTimeoutMs = 5000;
  static constexpr UINT kKeepAliveMs = 20000;
  static constexpr uint32_t kDeadAfterSeconds = 10;
  static constexpr uint32_t kQuietAfterSeconds = 5;
  static constexpr DWORD kReconnectPauseMs = 1000;
  static constexpr DWORD kCallWaitMs = 60000;

  CRtspMsgWnd();
  ~CRtspMsgWnd();
  CRtspMsgWnd(const CRtspMsgWnd&) = delete;
  CRtspMsgWnd& operator=(const CRtspMsgWnd&) = delete;

  // On the camera's thread: makes the window (the class is registered once per module).
  bool Create();
  void Destroy();
  HWND Handle() const { return hwnd_.load(); }

  // From any thread: one eMainUICall, run on the window's thread. Without a window: the calls
  // that only store a setting store it and give 0, the disconnect gives 0, the others -1.
  // timeoutMs bounds the wait for a thread that does not answer (then -1).
  LRESULT Call(int code, LPARAM argument, DWORD timeoutMs = kCallWaitMs);

  // Before the thread starts.
  void SetParams(const RtspConnectParams& params);
  void SetMainWnd(HWND window) { m_mainWnd = window; }
  HWND MainWnd() const { return m_mainWnd.load(); }
  // The camera's sinks: matched replies, messages and frames go on to the first; the failed
  // connection attempts (event 22) to the second.
  void SetCameraSink(IRtspProtocolSink* sink) { cameraSink_ = sink; }
  void SetStatusSink(IBoardSink* sink) { statusSink_ = sink; }
  void SetAudioInput(CDxAudioInEx* input) { m_pAudioInEx = input; }

  int State() const { return state_.load(); }
  int Mute() const { return mute_.load(); }
  bool Active() const { return active_.load() != 0; }
  bool Recording() const { return recording_; }
  // Pictures dropped before decoding because they came faster than the window can show them.
  uint64_t PicturesNotShown() const { return showCap_.Dropped(); }
  CRtspProtocol& Protocol() { return protocol_; }
  CDxAudioOut& AudioOut() { return *audioOut_; }
  CVideoRender& Render() { return render_; }

  // IRtspProtocolSink
  int WriteRtspData(const void* data, int length) override;
  int OnProtocolError() override;
  int OnRtspResponse(const char* request, const char* reply) override;
  int OnRtspMessage(const char* text) override;
  int OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length,
                   unsigned timestamp) override;
  int OnAudioFrame(int encoding, const unsigned char* data, int length, unsigned timestamp) override;
  // IBoardSink (the protocol's board)
  int OnBoardEvent(int code) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT RunCall(int code, LPARAM argument);
  void OnCreate();
  void OnTimer(UINT_PTR id);
  void StartConnecting();
  int ConnectAddress();
  void OnConnectResult(SOCKET socket, LPARAM lParam);
  void OnHostLookup(HANDLE lookup, LPARAM lParam);
  int OnSocketEvent(SOCKET socket, LPARAM lParam);
  // One receive handed to the protocol: false when nothing came (or the link went).
  bool ReceiveAll();
  void Flush();
  void Disconnect();
  void SetState(int state);
  void CancelLookup();
  void CheckStatus();
  void PumpTalk();
  int StartRecord(const RecordRequest* request);
  int StopRecord();
  int Snapshot(const char* path);
  int SetOsd(const OsdSettings* settings);
  void RecordFrame(const uint8_t* picture, int32_t size, int32_t width, int32_t height);

  std::atomic<HWND> hwnd_{nullptr};
  SOCKET m_sock = INVALID_SOCKET;
  std::atomic<int> state_{eRtspStatus_Idle};
  CLineBuffer sendBuffer_;
  CRtspProtocol protocol_;
  std::atomic<HWND> m_mainWnd{nullptr};
  std::atomic<int> active_{0};
  bool inSocketEvent_ = false;
  DWORD disconnectTick_ = 0;
  DWORD keepAliveTick_ = 0;
  HANDLE lookup_ = nullptr;
  char* lookupBuffer_ = nullptr;

  std::atomic<int> mute_{1};
  int stretch_ = 1;
  RECT margins_{};
  int32_t osdEnabled_ = 1;
  std::string osdText_;
  COLORREF osdTextColour_ = RGB(255, 255, 255);
  COLORREF osdBackground_ = RGB(0, 0, 0);
  uint32_t recordFps_ = 0;
  CFrameRateLimiter pacer_;
  wvtiming::PictureShowCap showCap_;
  bool recording_ = false;
  std::string deviceName_;

  CJpgDecoder decoder_;
  CJPG encoder_;
  CAviWriter avi_;
  CMpeg4Codec mpeg4_;
  CVideoRender render_;
  int32_t shownWidth_ = 0;  // the size of the pictures the window shows, 0 before the first
  int32_t shownHeight_ = 0;
  // Shared with its worker thread, which keeps it while it runs.
  std::shared_ptr<CDxAudioOut> audioOut_ = std::make_shared<CDxAudioOut>();
  CDxAudioInEx* m_pAudioInEx = nullptr;
  uint32_t talkSequence_ = 0;
  int16_t pcm_[8192];  // the largest sound payload taken, decoded

  IRtspProtocolSink* cameraSink_ = nullptr;
  IBoardSink* statusSink_ = nullptr;
};

}  // namespace tolvakit
