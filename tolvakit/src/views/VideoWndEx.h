#pragma once
// One camera's view in a wall: its own RTSP session (the camera's thread and RTSP window, which
// draws the pictures into this window), the camera's device description, the strip of buttons
// beneath, a log of what happened to the view, manual, alarm and schedule recordings, snapshots,
// talk, PTZ by mouse over the picture's edges and the editing of motion-detection areas.
//
// The camera's thread reports through posted messages only; everything else runs on the
// window's (the user interface's) thread.
#include <ctime>
#include <string>
#include <vector>

#include "Board.h"
#include "MotionMask.h"
#include "RtspClientThread.h"
#include "RtspProtocolSink.h"
#include "VideoWndLogViewerPage.h"
#include "VideoWndPanel.h"
#include "mfc/MfcWindows.h"

namespace tolvakit {

class CVideoWndFrame;

struct ViewCamera {
  std::string host;
  int port = 554;
  std::string user;
  std::string password;
  std::string name;  // shown until the camera names itself
};

class CVideoWndEx : public CWnd, public IRtspProtocolSink, public IBoardSink {
  DECLARE_DYNAMIC(CVideoWndEx)

 public:
  static constexpr UINT kMsgViewEvent = WM_APP + 0x60;  // wParam an eWndMsg_* code
  static constexpr size_t kMostLogLines = 1000;
  static constexpr DWORD kDefaultTickMaxPerFile = 30 * 60 * 1000;
  static constexpr COLORREF kSelectedFrame = RGB(250, 225, 60);
  static constexpr int kFrameWidth = 2;

  CVideoWndEx();
  ~CVideoWndEx() override;

  BOOL Create(CVideoWndFrame* frame, int index, const RECT& rect);
  void SetIndex(int index);
  int Index() const { return index_; }

  // Starts the session (the thread connects and reconnects by itself): 0, or -1.
  int Open(const ViewCamera& camera);
  // Ends the session and waits for the camera's thread.
  void Close();
  bool Opened() const { return opened_; }
  const ViewCamera& Camera() const { return camera_; }

  // kind: kRecordManual, kRecordAlarm or kRecordSchedule. 0, or -1.
  int StartRecord(int kind);
  int StopRecord(bool byUser);
  bool Recording() const { return recording_; }
  const std::string& RecordPath() const { return recordPath_; }
  int Snapshot();
  const std::string& LastSnapshotPath() const { return snapshotPath_; }
  int ToggleSound();
  int ToggleTalk();
  bool Talking() const { return talking_; }

  void ShowPanel(bool show);
  bool PanelShown() const { return panelShown_; }
  CVideoWndPanel& Panel() { return panel_; }
  void SetSelected(bool selected);

  void SetMotionEditing(bool on);
  bool MotionEditing() const { return m_bSetMotionDetect; }
  const MotionMask& Mask() const { return mask_; }

  void SetTickMaxPerFile(DWORD ticks) { m_dwTickMaxPerFile = ticks; }
  CBoard& Board() { return board_; }
  CRtspMsgWnd& RtspWindow() { return thread_.Window(); }
  const std::vector<ViewLogLine>& LogLines() const { return log_; }
  void AddLog(int level, const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 3, 4)));
  // Where the picture is drawn: the client area less the frame and the panel, centred at the
  // camera's size when the picture is not stretched.
  CRect PictureRect() const;

  // IRtspProtocolSink and IBoardSink: on the camera's thread.
  int WriteRtspData(const void* data, int length) override;
  int OnProtocolError() override;
  int OnRtspResponse(const char* request, const char* reply) override;
  int OnRtspMessage(const char* text) override;
  int OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length,
                   unsigned timestamp) override;
  int OnAudioFrame(int encoding, const unsigned char* data, int length, unsigned timestamp) override;
  int OnBoardEvent(int code) override;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnCaptureChanged(CWnd* window);
  LRESULT OnViewEvent(WPARAM code, LPARAM);
  LRESULT OnRtspReply(WPARAM, LPARAM);
  void OnRecordCommand();
  void OnSnapshotCommand();
  void OnSoundCommand();
  void OnTalkCommand();
  void OnPanelDoubleClick();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateMargins();
  void UpdateCaption();
  void UpdatePanel();
  void CheckRecording();
  int SendText(const char* text);
  bool PtzAllowed();

  CVideoWndFrame* frame_ = nullptr;
  int index_ = 0;
  ViewCamera camera_;
  bool opened_ = false;
  CBoard board_;
  CRtspClientThread thread_;
  CVideoWndPanel panel_;
  bool panelShown_ = true;
  bool selected_ = false;
  std::vector<ViewLogLine> log_;

  bool recording_ = false;
  DWORD recordStart_ = 0;
  int recordType_ = 0;
  DWORD m_dwTickMaxPerFile = kDefaultTickMaxPerFile;
  bool restart_ = false;  // the running manual recording goes on in a new file when it is cut
  std::string recordPath_;

  DWORD snapshotTick_ = 0;
  bool snapshotShown_ = false;
  std::string snapshotPath_;
  bool talking_ = false;
  DWORD motionTick_ = 0;
  bool motionSeen_ = false;

  const char* ptzDirection_ = nullptr;  // while the left button holds the camera turning
  bool m_bSetMotionDetect = false;
  bool dragging_ = false;
  bool swapping_ = false;
  CPoint dragStart_;
  CPoint dragEnd_;
  MotionMask mask_;
};

}  // namespace tolvakit
