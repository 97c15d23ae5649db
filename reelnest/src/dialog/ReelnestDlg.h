#pragma once
// Reelnest's whole user interface: NVRs found on the LAN with their network settings, the login
// to one NVR, its devices and recordings, four play windows and downloads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlaybackProtocol.h"
#include "Replaycall.h"
#include "Scoutkit.h"
#include "app/ReelLang.h"
#include "dialog/BackgroundCalls.h"
#include "dialog/CallbackTarget.h"
#include "download/DownloadJob.h"
#include "controls/CColorStatic.h"
#include "controls/CRoundButton.h"
#include "logic/SpeedLevel.h"
#include "mfc/MfcWindows.h"

// Posted by the play-state callback: window index, play handle.
constexpr UINT UM_PLAY_STATE = 4025;
// Posted by the other callbacks with a copy of what they gave (the message owns it).
constexpr UINT UM_DEVICE_LIST = WM_APP + 101;
constexpr UINT UM_RECORD_LIST = WM_APP + 102;
// Posted by a download's job when its stream ended or a write failed: window index, ticket.
constexpr UINT UM_DOWNLOAD_ENDED = WM_APP + 103;
constexpr UINT UM_SEARCH_RESULT = WM_APP + 104;
// Posted by the background calls with their result (the message owns it).
constexpr UINT UM_LOGIN_DONE = WM_APP + 105;
constexpr UINT UM_PLAY_OPENED = WM_APP + 106;
constexpr UINT UM_DOWNLOAD_OPENED = WM_APP + 107;

class CReelnestDlg : public CDialog {
 public:
  static constexpr int kWindows = 4;

  CReelnestDlg(const CReelLang& lang, CWnd* parent = nullptr);
  ~CReelnestDlg() override;

  // Login, lists and playback. Login ends what the previous login held and starts the new one
  // on a thread of its own; its result arrives later (FALSE: it could not start).
  BOOL Login(const char* address, unsigned short port, const char* user, const char* password);
  void ListDevices();
  void QueryRecords();
  void PlaySelected(BOOL byTime);
  void ClosePlayWindow(int index, BOOL alreadyStopped);
  void SwitchQueryMode();
  void Download();
  void SetRate(int rate);

  // Play windows.
  CColorStatic* NextFreeWindow();
  void SelectWindow(CColorStatic* window);
  void ShowOneWindow();
  void ShowFourWindows();
  void ToggleFullScreen(CPoint point);
  void RepaintWindows();
  void MeasureWindowArea();

  // LAN search and network settings.
  int OpenScoutkit();
  void CloseScoutkit();
  void AddSearchResult(const ScoutDeviceRecord& record);
  void SetNetwork(int row);
  void SetPort(int row);

  // What tests and the callbacks look at.
  uint32_t LoginHandle() const { return m_loginHandle; }
  BOOL IsLoggedIn() const { return m_loggedIn; }
  BOOL IsLoggingIn() const { return m_loginTicket != 0; }
  int CurrentWindow() const { return m_currentWindow; }
  int ViewMode() const { return m_viewMode; }
  BOOL IsFullScreen() const { return m_fullScreen; }
  uint32_t PlayHandle(int index) const { return m_target->playHandles[index]; }
  BOOL IsOpening(int index) const { return m_play[index].openTicket != 0; }
  uint32_t DownloadHandle(int index) const { return m_downloads[index].handle; }
  BOOL IsDownloading(int index) const { return m_downloads[index].job != nullptr; }
  CColorStatic& Window(int index) { return m_windows[index]; }
  const std::vector<RecordFileEntry>& Records() const { return m_records; }
  int SpeedLevelNow() const { return m_speed.Level(); }
  const std::vector<ScoutDeviceRecord>& SearchRecords() const { return m_searchRecords; }
  static CString SnapshotFolder(const CString& programFolder);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  void OnDestroy();
  void OnShowWindow(BOOL show, UINT status);
  void OnPaint();
  void OnMove(int x, int y);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnSearch();
  void OnWebPage();
  void OnLoginButton();
  void OnSetNetwork();
  void OnDhcp();
  void OnPlayer();
  void OnQuery();
  void OnPlay();
  void OnPlayByTime();
  void OnStop();
  void OnStep();
  void OnSnapshot();
  void OnFaster();
  void OnSlower();
  void OnSound();
  void OnDownload();
  void OnByTime();
  void OnOneWindow();
  void OnFourWindows();
  void OnNvrListClick(NMHDR* header, LRESULT* result);
  void OnNvrListDoubleClick(NMHDR* header, LRESULT* result);
  void OnRecordListClick(NMHDR* header, LRESULT* result);
  void OnRecordListDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnPlayState(WPARAM index, LPARAM handle);
  LRESULT OnDeviceList(WPARAM, LPARAM entries);
  LRESULT OnRecordList(WPARAM, LPARAM entries);
  LRESULT OnDownloadEnded(WPARAM index, LPARAM ticket);
  LRESULT OnSearchResult(WPARAM, LPARAM record);
  LRESULT OnLoginDone(WPARAM, LPARAM result);
  LRESULT OnPlayOpened(WPARAM, LPARAM result);
  LRESULT OnDownloadOpened(WPARAM, LPARAM result);
  DECLARE_MESSAGE_MAP()

 private:
  struct PlayWindow {
    BOOL stepping = FALSE;
    int lastRate = 0;
    BOOL muted = TRUE;
    int lastPosition = 0;
    uint32_t openTicket = 0;  // an open under way for the window
  };
  struct DownloadSlot {
    uint32_t ticket = 0;
    uint32_t handle = 0;  // 0 while the open is under way
    std::unique_ptr<DownloadJob> job;
  };
  // What opening a recording needs, copied for the call's thread.
  struct OpenRequest {
    uint32_t login = 0;
    int mode = RC_OPEN_PLAY;
    HWND window = nullptr;
    BOOL byTime = FALSE;
    std::string path;
    RecordQuery query{};
  };

  static int __stdcall DevListCallBack(uint32_t login, const void* entries, uint32_t length, void* user);
  static int __stdcall RecListCallBack(uint32_t login, const void* entries, uint32_t length, void* user);
  static int __stdcall PlayStateCallBack(uint32_t handle, int state, void* user);
  static int __stdcall DownloadCallBack(uint32_t handle, const void* data, uint32_t length, void* user);
  static int __stdcall DownloadStateCallBack(uint32_t handle, int state, void* user);
  static int __stdcall ScoutResultCallBack(int kind, int size, ScoutDeviceRecord* record, void* user);

  void SetUpFields();
  void SetUpLists();
  void SetUpWindows();
  int FirstSelectedRecordRow() const;
  BOOL TakeSelectedRecord();
  void ResetWindowPlayState(int index);
  void FreePlayWindow(int index, BOOL alreadyStopped);
  // Frees every play window and ends every download (tellOperator: with their messages).
  void EndLoginWork(BOOL tellOperator);
  void LogOut();
  BOOL StartOpen(int index, uint32_t ticket, UINT doneMessage, const OpenRequest& request);
  // Ends the window's download: closes its handle and settles its file. stopReason: why it
  // ends before its stream did (null when the stream ended); showMessage: tell the operator.
  void FinishDownload(int index, const char* stopReason, BOOL showMessage);
  void NoteReplaycallEnd(int result);
  void ShowLoginStatus();
  void EnterFullScreen(int index);
  void LeaveFullScreen(int index);
  CRect WindowClientRect(int index);
  int IndexOf(const CColorStatic* window) const;
  void FillQueryFields(struct QueryFields& fields);
  int SelectedNvrRow() const;
  CString NvrCell(int row, int column) const;
  void ShowNetworkOfRow(int row);
  void EnableAddressFields(BOOL enable);
  void Message(const char* text);

  const CReelLang& m_lang;
  HICON m_icon = nullptr;
  // Left behind, not freed, when a callback may still reach it.
  CallbackTarget* m_target = new CallbackTarget;
  BackgroundCalls m_calls;
  uint32_t m_nextTicket = 0;

  uint32_t m_loginHandle = 0;
  BOOL m_loggedIn = FALSE;
  uint32_t m_loginTicket = 0;  // a login under way
  CString m_loginAddress;
  int m_pendingOpens = 0;
  std::vector<RecordFileEntry> m_records;
  int m_selectedRecord = -1;
  PlayWindow m_play[kWindows];
  DownloadSlot m_downloads[kWindows];
  SpeedLevel m_speed;

  CColorStatic m_windows[kWindows];
  int m_viewMode = 0;
  int m_currentWindow = 0;
  CColorStatic* m_selectedWindow = nullptr;
  BOOL m_fullScreen = FALSE;
  BOOL m_trackMoves = TRUE;
  CRect m_windowArea;
  CRect m_frameRect;
  CRect m_savedDialogRect;

  uint32_t m_scoutHandle = 0;
  std::vector<std::string> m_localAddresses;
  std::vector<ScoutDeviceRecord> m_searchRecords;
  int m_rowCount = 0;

  CListCtrl m_nvrList;
  CListCtrl m_recordList;
  CComboBox m_deviceBox;
  CComboBox m_typeBox;
  CDateTimeCtrl m_date;
  CDateTimeCtrl m_startTime;
  CDateTimeCtrl m_endTime;
  CSliderCtrl m_position;
  CRoundButton m_oneWindowButton;
  CRoundButton m_fourWindowsButton;
};
