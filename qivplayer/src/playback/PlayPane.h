#pragma once
// One cell of the wall: plays a record file, or a list of them one after the other, into its
// own video window (".asf" through the device SDK, everything else through DirectShow), draws
// its cell and answers the wall's requests. All of its state changes on the user-interface
// thread: a file opens on a thread of its own that only reports back (the pane is busy
// meanwhile), and the engines' end notices are posted.
#include <memory>
#include <string>
#include <vector>

#include "VxSdk.h"
#include "controls/SolidStatic.h"
#include "mfc/MfcWindows.h"
#include "playback/DirectShowPlayer.h"

#include "playback/PaneOpenJob.h"

class CPlayPane {
 public:
  explicit CPlayPane(CWnd* view);
  virtual ~CPlayPane();
  CPlayPane(const CPlayPane&) = delete;
  CPlayPane& operator=(const CPlayPane&) = delete;

  BOOL CreateVideoWindow();

  // 1 when the file's open has started (the pane is busy until its result arrives, and a file
  // that does not open leaves it free again); 0 when it could not start. An open still running
  // is given up.
  int Open(const char* path);
  int Play();
  int Pause();
  int Stop();
  void SetList(const std::vector<CString>& files);
  int StartList();
  int GetProgress(double* permyriad);
  int GetPosition(double* seconds);
  int Seek(double permyriad);
  int SetSpeed(double speed);
  int Snapshot(const char* path);
  // Draws the video window and what lies in it again at once (after a window over it has gone).
  void RepaintVideo();
  void SetFullScreen(bool on);
  void PlaceVideo(const CRect& cell);
  void Draw(CDC* dc);
  void DrawSelection(CDC* dc);
  bool IsBusy() const;
  bool IsOpening() const { return m_opening.job != nullptr; }
  // The threads of this pane's opens that still run, for the wall's one bounded wait at its end.
  void AddOpenThreads(std::vector<HANDLE>* threads) const;
  double GetSpeed() const { return m_speed; }
  unsigned GetListIndex() const { return m_listIndex; }
  VX_HANDLE GetSdkHandle() const { return m_sdkHandle; }
  CDirectShowPlayer& GetPlayer() { return *m_player; }

  // The end of the current file: the next list entry opens, or the pane becomes free.
  void Advance();

  // The notices of PaneMessages.h, on the user-interface thread.
  void OnOpenFinished(LPARAM generation);
  void OnSdkEnded(LPARAM generation);
  void OnPlayerEnded(LPARAM generation);
  // The current player's graph has events waiting (its video window's WM_GRAPHNOTIFY).
  void OnGraphNotice();

  // The name of the folder that holds the file ("Cam1" for "D:\Record\Cam1\M1.asf").
  static CString FolderName(const char* path);
  // The device SDK's speed code for a speed ("0.1" -9 ... "0.9" -1, "1.0" 0, else its
  // integer part).
  static int SpeedCode(double speed);

  // Fields the wall reads and sets.
  int m_number = 0;
  CRect m_cell;
  int m_selected = 0;
  int m_open = 0;
  int m_playing = 0;
  int m_paused = 0;
  int m_listMode = 0;
  int m_stretch = 0;
  int m_fullScreen = 0;
  int m_sdk = 0;
  double m_length = 0;
  CString m_path;
  CString m_folderName;
  CSolidStatic m_videoWindow;
  HWND m_videoHandle = nullptr;
  // The wall's window, which gets the notices; set with the video window, then never changed.
  HWND m_notifyHandle = nullptr;
  // The number of the open that brought the current file (0 for none).
  LPARAM CurrentGeneration() const { return m_generation; }

 private:
  struct RunningOpen {
    std::shared_ptr<PaneOpenJob> job;
    HANDLE thread = nullptr;
  };
  void ReleaseCurrentFile();
  // Gives the open that still runs up: what it opens is closed when it ends.
  void RetireOpening();
  // Takes a finished open's result on the user-interface thread.
  void ApplyOpenResult(PaneOpenJob& job);
  void OpenNextAfterFailure();
  void OpenListEntryOrEnd();
  void LayoutZoomed();
  void InvalidateCell();
  void DrawOnView();

  CWnd* m_view;
  HWND m_viewHandle = nullptr;
  std::vector<CString> m_list;
  unsigned m_listIndex = 0;
  double m_speed = 1.0;
  VX_HANDLE m_sdkHandle = 0;
  // The current file's player (each DirectShow open brings its own); never null.
  std::shared_ptr<CDirectShowPlayer> m_player;
  LPARAM m_generation = 0;
  // The open whose result the pane waits for, and those it gave up whose threads still run.
  RunningOpen m_opening;
  std::vector<RunningOpen> m_retired;
  // The device SDK reported the end of the file before the open's own notice came.
  bool m_endedWhileOpening = false;
  CBrush m_selectionBrush;
  CBrush m_backgroundBrush;
  CBrush m_frameBrush;
  CFont m_captionFont;
};
