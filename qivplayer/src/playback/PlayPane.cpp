/*
 * Runs one cell of the video wall: it opens a file on a thread of its own and then steers either
 * the device SDK or a DirectShow player. Open starts a PaneOpenJob under a new number; the job's
 * notice leads to OnOpenFinished, which finds the job by that number and lets ApplyOpenResult take
 * over its engine. Until then the controls mostly answer 0, since the pane has no engine for the
 * new file yet. End notices are checked against the same number and lead to Advance, which opens
 * the next list entry or frees the cell.
 */
#include "playback/PlayPane.h"

#include <objbase.h>
#include <process.h>

#include <cstdio>
#include <cstring>

#include "app/QivPlayerApp.h"
#include "playback/PaneMessages.h"

namespace {

constexpr COLORREF kCaptionColour = RGB(100, 100, 150);
// An open thread posts its notice as its last act; it has ended long before this.
constexpr DWORD kNoticedThreadEndMs = 2000;

// The end is posted, not handled here, so that Advance does not close the player from inside the
// player's own callback.
void PlayerEndCallBack(LONG_PTR, LONG_PTR, void* user) {
  CPlayPane* pane = static_cast<CPlayPane*>(user);
  ::PostMessageA(pane->m_notifyHandle, WM_PANE_PLAYER_END, reinterpret_cast<WPARAM>(pane),
                 pane->CurrentGeneration());
}

void PaneGraphNotice(WPARAM, LPARAM, void* user) { static_cast<CPlayPane*>(user)->OnGraphNotice(); }

// The comparison is exact: "clip.asf" goes to the device SDK, while a name without a dot goes to
// DirectShow.
bool IsSdkFile(const char* path) {
  const char* dot = std::strrchr(path, '.');
  return dot && std::strcmp(dot + 1, "asf") == 0;
}

}  // namespace

CPlayPane::CPlayPane(CWnd* view) : m_view(view) {
  m_selectionBrush.CreateSolidBrush(RGB(255, 255, 0));
  m_backgroundBrush.CreateSolidBrush(RGB(0, 0, 0));
  m_frameBrush.CreateSolidBrush(RGB(100, 100, 100));
  m_captionFont.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "宋体");
  // A player exists from the start because ReleaseCurrentFile and other methods use m_player
  // without a null check.
  m_player = std::make_shared<CDirectShowPlayer>();
  m_player->SetEndCallBack(PlayerEndCallBack, this);
}

CPlayPane::~CPlayPane() {
  // The wall has waited for the open threads (within its bound); one that still runs keeps its
  // job, player included, and closes what it opened itself.
  RetireOpening();
  // Abandon settles who closes the file: true means the thread is done and the closing falls to
  // the pane, false leaves it to the thread.
  for (RunningOpen& open : m_retired) {
    if (open.job->Abandon()) {
      open.job->CloseOpened();
      ::CloseHandle(open.thread);
    } else {
      KeepLateOpen(open.thread);
    }
  }
  m_retired.clear();
  ReleaseCurrentFile();
  // The video window goes with the pane, so nothing may draw into it afterwards.
  if (m_videoWindow.m_hWnd) m_videoWindow.DestroyWindow();
}

// Has to run before Open, which copies both window handles into the job. The window has no size
// until PlaceVideo or LayoutZoomed gives it one.
BOOL CPlayPane::CreateVideoWindow() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", m_number);
  if (!m_videoWindow.Create(text, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(0, 0, 0, 0), m_view,
                            0xFFFF)) {
    return FALSE;
  }
  m_videoHandle = m_videoWindow.m_hWnd;
  m_notifyHandle = m_view->m_hWnd;
  m_videoWindow.SetEventCallback(PaneGraphNotice, this);
  return TRUE;
}

// Closes both engines, whichever was in use. Zeroing the handle keeps a later call from stopping
// the same playback twice.
void CPlayPane::ReleaseCurrentFile() {
  if (m_sdkHandle) VX_SDK_StopPlayback(m_sdkHandle);
  m_sdkHandle = 0;
  m_sdk = 0;
  m_player->Close();
}

// An answer of 1 means that the open has started, not that the file plays; success or failure
// arrives later in OnOpenFinished. The file before is closed even when the new open cannot start.
int CPlayPane::Open(const char* path) {
  if (!path) return 0;
  RetireOpening();
  ReleaseCurrentFile();
  m_path = path;
  m_folderName = FolderName(path);
  m_playing = 0;
  m_paused = 0;
  // From here on, end notices that carry the earlier file's number no longer match.
  m_generation = NextOpenNumber();

  auto job = std::make_shared<PaneOpenJob>();
  job->path = path;
  job->viaSdk = IsSdkFile(path);
  if (!job->viaSdk) {
    // Each open gets a player of its own, because a retired open may still be using its player on
    // its thread. m_player is replaced in ApplyOpenResult, once the open has succeeded.
    job->player = std::make_shared<CDirectShowPlayer>();
    job->player->SetEndCallBack(PlayerEndCallBack, this);
  }
  job->videoHandle = m_videoHandle;
  job->notify = m_notifyHandle;
  job->pane = reinterpret_cast<WPARAM>(this);
  job->generation = m_generation;

  HANDLE thread = nullptr;
  {
    CQivPlayerApp* app = dynamic_cast<CQivPlayerApp*>(AfxGetApp());
    if (app) ::EnterCriticalSection(&app->m_openLock);
    thread = PaneOpenJob::Start(job);
    if (app) ::LeaveCriticalSection(&app->m_openLock);
  }
  // Without a thread no notice will come, so the failure has to be told at once.
  if (!thread) return 0;
  m_opening = RunningOpen{job, thread};
  m_endedWhileOpening = false;
  InvalidateCell();
  return 1;
}

// Cancelling does not end the thread. The job and its handle are kept in m_retired until the
// notice comes or the pane is destroyed, so that the file can be closed and the handle too.
void CPlayPane::RetireOpening() {
  if (!m_opening.job) return;
  m_opening.job->Cancel();
  m_retired.push_back(std::move(m_opening));
  m_opening = RunningOpen{};
  m_endedWhileOpening = false;
}

// The handles are lent for waiting: the pane still owns them and closes them later.
void CPlayPane::AddOpenThreads(std::vector<HANDLE>* threads) const {
  if (m_opening.thread) threads->push_back(m_opening.thread);
  for (const RunningOpen& open : m_retired) threads->push_back(open.thread);
}

void CPlayPane::OnOpenFinished(LPARAM generation) {
  RunningOpen done;
  const bool current = m_opening.job && m_opening.job->generation == generation;
  if (current) {
    // The slot is emptied before the result is applied. Otherwise an Open of the next list entry
    // from there would retire this finished job as if it still ran.
    done = std::move(m_opening);
    m_opening = RunningOpen{};
  } else {
    for (auto open = m_retired.begin(); open != m_retired.end(); ++open) {
      if (open->job->generation != generation) continue;
      done = std::move(*open);
      m_retired.erase(open);
      break;
    }
    if (!done.job) return;  // taken already
  }
  if (::WaitForSingleObject(done.thread, kNoticedThreadEndMs) == WAIT_OBJECT_0) {
    ::CloseHandle(done.thread);
  } else {
    KeepLateOpen(done.thread);
  }
  if (!current) {
    done.job->CloseOpened();  // given up while it opened: what it opened is closed again
    return;
  }
  ApplyOpenResult(*done.job);
}

void CPlayPane::ApplyOpenResult(PaneOpenJob& job) {
  // Even a failed open may have left a playback handle or a partly built graph, so it is closed
  // before going on.
  if (!job.result) {
    job.CloseOpened();
    m_playing = 0;
    // A list goes on also when the file before ended through the device SDK, whose end notice
    // clears the open flag.
    if (m_listMode) {
      OpenNextAfterFailure();
    } else {
      m_open = 0;
      DrawOnView();
    }
    return;
  }
  m_sdk = job.viaSdk ? 1 : 0;
  // The handle passes from the job to the pane here; from now on ReleaseCurrentFile, Stop or
  // Advance closes it.
  m_sdkHandle = job.handle;
  if (!m_sdk) m_player = job.player;
  m_length = job.length;
  // Under Wine a graph that renders sound may not tell its length to the thread that just
  // started it; it does a moment later.
  double duration = 0;
  if (!m_sdk && m_length <= 0 && m_player->GetDuration(&duration)) m_length = duration;
  m_open = 1;
  m_playing = 1;
  InvalidateCell();
  // OnSdkEnded could just note an end that came before this notice. It is replayed now that
  // m_opening is empty and m_sdk is set, so it passes the checks there.
  if (m_sdk && m_endedWhileOpening) {
    m_endedWhileOpening = false;
    OnSdkEnded(m_generation);
  } else if (!m_sdk) {
    m_player->HandleGraphEvents();  // an end that came while the file opened
  }
}

// A file of a list that does not open: the list goes on with the next entry, as at the end of a
// file, and past the last entry the pane is free.
void CPlayPane::OpenNextAfterFailure() {
  ++m_listIndex;
  OpenListEntryOrEnd();
}

// Opens the list's entry at the list index; past the end, or when the open cannot start, the
// list has ended and the pane is free.
void CPlayPane::OpenListEntryOrEnd() {
  // Open merely starts the thread, so a bad file is reported through a later notice. A run of bad
  // entries therefore goes through the message queue one at a time and does not nest calls.
  if (m_listIndex < m_list.size() && Open(m_list[m_listIndex])) return;
  m_listIndex = 0;
  m_open = 0;
  m_playing = 0;
  DrawOnView();
}

int CPlayPane::Play() {
  if (IsOpening()) return 0;
  m_playing = 1;
  m_paused = 0;
  // The SDK answers 0 for success, which the comparison turns into this class's 1.
  if (m_sdk) return VX_SDK_PlayBackControl(m_sdkHandle, 0, 0, nullptr) == 0;
  return m_player->Run();
}

int CPlayPane::Pause() {
  if (IsOpening()) return 0;
  m_playing = 0;
  m_paused = 1;
  if (m_sdk) return VX_SDK_PlayBackControl(m_sdkHandle, 2, 0, nullptr) == 0;
  return m_player->Pause();
}

int CPlayPane::Stop() {
  if (!m_open && !IsOpening()) return 0;
  m_playing = 0;
  m_paused = 0;
  // Leaving list mode keeps a stopped list from going on to its next entry.
  m_listMode = 0;
  m_open = 0;
  if (IsOpening()) {
    // The open thread still runs: what it opens is closed when its notice arrives.
    RetireOpening();
    // Open numbers are never 0, so no notice of the stopped file can match any more.
    m_generation = 0;
    InvalidateCell();
    return 1;
  }
  m_generation = 0;
  if (m_sdk) {
    m_sdk = 0;
    const int result = VX_SDK_StopPlayback(m_sdkHandle);
    m_sdkHandle = 0;
    InvalidateCell();
    return result == 0;
  }
  m_player->Close();
  InvalidateCell();
  return 1;
}

void CPlayPane::SetList(const std::vector<CString>& files) { m_list = files; }

int CPlayPane::StartList() {
  m_open = 1;
  m_playing = 1;
  m_paused = 0;
  if (m_list.empty()) return 0;
  // A shorter list than the one before starts again from its beginning.
  if (m_listIndex >= m_list.size()) m_listIndex = 0;
  m_listMode = 1;
  if (Open(m_list[m_listIndex])) return 1;
  m_open = 0;
  m_playing = 0;
  m_listMode = 0;
  return 0;
}

void CPlayPane::Advance() {
  m_playing = 0;
  m_paused = 0;
  if (m_sdkHandle) VX_SDK_StopPlayback(m_sdkHandle);
  m_sdkHandle = 0;
  if (m_listMode) {
    ++m_listIndex;
    OpenListEntryOrEnd();
  } else {
    m_open = 0;
  }
  // After an SDK file m_open is already 0 while the next entry opens, so IsOpening is needed to
  // tell that from a free cell. When a file does follow, Open has closed the old player itself.
  if (!m_open && !IsOpening()) {
    m_sdk = 0;
    m_player->Close();
    DrawOnView();
  }
}

void CPlayPane::OnSdkEnded(LPARAM generation) {
  // Drops notices of an earlier file, and those arriving after Stop, which sets the number to 0.
  if (generation == 0 || generation != m_generation) return;
  if (IsOpening()) {
    m_endedWhileOpening = true;  // the open's own notice is still on its way
    return;
  }
  if (!m_sdk) return;
  m_open = 0;
  Advance();
}

void CPlayPane::OnPlayerEnded(LPARAM generation) {
  // m_open also filters out a second end notice for a file that Advance has already dealt with.
  if (m_sdk || IsOpening() || generation != m_generation || !m_open) return;
  Advance();
}

void CPlayPane::OnGraphNotice() {
  // During an open, m_player is still the earlier, closed one. Events of the new graph are fetched
  // by ApplyOpenResult.
  if (!m_sdk && !IsOpening()) m_player->HandleGraphEvents();
}

int CPlayPane::GetProgress(double* permyriad) {
  if (IsOpening() || !permyriad) return 0;
  if (m_sdk) {
    int position = 0;
    // The answer is the length and the position comes back through the pointer: 30 of 120 gives
    // 2500 permyriad. A length of 0 or less is refused before the division.
    const int length = VX_SDK_PlayBackControl(m_sdkHandle, 9, 0, &position);
    if (length <= 0) return 0;
    m_length = length;
    *permyriad = position * 10000.0 / length;
    return 1;
  }
  *permyriad = m_player->GetProgress();
  double duration = 0;
  if (m_length <= 0 && m_player->GetDuration(&duration)) m_length = duration;
  return 1;
}

int CPlayPane::GetPosition(double* seconds) {
  if (!seconds) return 0;
  *seconds = 0;
  // While a file opens, this answers 1 with position 0, unlike GetProgress, which answers 0.
  if (IsOpening()) return 1;
  if (m_sdk) {
    int position = 0;
    VX_SDK_PlayBackControl(m_sdkHandle, 9, 0, &position);
    *seconds = position;
    return 1;
  }
  m_player->GetPosition(seconds);
  return 1;
}

int CPlayPane::Seek(double permyriad) {
  if (IsOpening()) return 0;
  if (m_sdk) {
    // The SDK is given whole percents, so the fraction is lost: 5075 permyriad becomes 50.75 and
    // then 50.
    const int percent = static_cast<int>(static_cast<int>(permyriad) * 100 * 0.0001);
    const int result = VX_SDK_PlayBackControl(m_sdkHandle, 5, percent, nullptr);
    int position = 0;
    VX_SDK_PlayBackControl(m_sdkHandle, 9, 0, &position);
    return result;
  }
  return m_player->SeekPermyriad(static_cast<int>(permyriad));
}

// Slow speeds become negative codes: 0.1 gives -9, 0.5 gives -5 and 0.9 gives -1, while 1.0 gives
// 0 and 2.0 gives 2. Comparing the text rounded to one decimal avoids testing inexact doubles for
// equality.
int CPlayPane::SpeedCode(double speed) {
  char text[32];
  std::snprintf(text, sizeof text, "%0.1f", speed);
  static const char* const kSlow[] = {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"};
  for (int i = 0; i < 9; ++i) {
    if (std::strcmp(text, kSlow[i]) == 0) return i - 9;
  }
  if (std::strcmp(text, "1.0") == 0) return 0;
  return static_cast<int>(speed);
}

int CPlayPane::SetSpeed(double speed) {
  m_speed = speed;
  if (IsOpening()) return 0;
  if (m_sdk) return VX_SDK_PlayBackControl(m_sdkHandle, 3, SpeedCode(speed), nullptr) == 0;
  return m_player->SetRate(speed);
}

int CPlayPane::Snapshot(const char* path) {
  if (IsOpening() || !path) return 0;
  if (m_sdk) {
    // The SDK gets a writable copy of the path; the + 1 takes the terminating zero along.
    std::vector<char> text(path, path + std::strlen(path) + 1);
    return VX_SDK_CapturePicture(m_sdkHandle, text.data()) == 0;
  }
  return m_player->Snapshot(path);
}

void CPlayPane::RepaintVideo() {
  if (m_videoHandle) {
    ::RedrawWindow(m_videoHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void CPlayPane::PlaceVideo(const CRect& cell) {
  m_cell = cell;
  if (!m_videoHandle) return;
  // For a cell 400 wide the margin is 400 / 8 + 1 = 51, leaving 298 for the video, or 388 when
  // stretched. The 22 taken from the height are 16 above for the caption and 6 below.
  const int margin = m_stretch ? 6 : cell.Width() / 8 + 1;
  int width = cell.Width() - 2 * margin;
  int height = cell.Height() - 22;
  // An empty cell shrinks the video window to nothing; the clamps below do the same for cells
  // smaller than their margins.
  if (cell.IsRectEmpty()) width = height = 0;
  ::MoveWindow(m_videoHandle, cell.left + margin, cell.top + 16, width < 0 ? 0 : width,
               height < 0 ? 0 : height, TRUE);
}

// Overwrites m_cell with the zoomed area, so the cell's place on the wall has to be set again
// through PlaceVideo afterwards.
void CPlayPane::LayoutZoomed() {
  if (m_sdk) {
    m_cell.SetRect(2, 2, ::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2);
  } else {
    m_view->GetClientRect(&m_cell);
  }
  if (m_videoHandle) {
    ::MoveWindow(m_videoHandle, m_cell.left, m_cell.top, m_cell.Width(), m_cell.Height(), FALSE);
  }
}

void CPlayPane::SetFullScreen(bool on) {
  m_fullScreen = on ? 1 : 0;
  if (on) {
    // The layout is done even while a file opens, so the video window already has its zoomed size
    // when the file arrives. The player's own switch is skipped then.
    LayoutZoomed();
    if (m_open && !m_sdk && !IsOpening()) {
      m_player->EnterFullScreen();
      m_player->SetVideoWindow(m_videoHandle);
      m_player->SetNotifyWindow(m_videoHandle);
    }
    return;
  }
  if (m_sdk) {
    PlaceVideo(m_cell);
  } else if (!IsOpening()) {
    m_player->LeaveFullScreen();
    m_player->SetVideoWindow(m_videoHandle);
    m_player->SetNotifyWindow(m_videoHandle);
  }
}

bool CPlayPane::IsBusy() const {
  if (IsOpening()) return true;
  // A DirectShow file that has ended no longer counts as busy, even before its end notice has
  // cleared m_open.
  return m_open && (m_sdk || !m_player->IsEnded());
}

void CPlayPane::Draw(CDC* dc) {
  const bool busy = IsBusy();
  // The background is filled just for a free cell, so a repaint does not black out a picture that
  // is playing.
  if (!busy) dc->FillRect(&m_cell, const_cast<CBrush*>(&m_backgroundBrush));
  if (!m_cell.IsRectEmpty()) {
    CRect frame = m_cell;
    frame.DeflateRect(1, 1);
    dc->FrameRect(&frame, &m_frameBrush);
  }
  if (m_fullScreen) return;
  if (m_selected) {
    CRect selection = m_cell;
    selection.DeflateRect(3, 3);
    dc->FrameRect(&selection, &m_selectionBrush);
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kCaptionColour);
  if (busy) {
    if (m_open && !m_sdk && !IsOpening()) m_player->FitVideo(0, 0, 0, 0);
    // The old font is put back below because the device context belongs to the caller and must not
    // keep the pane's font selected.
    CFont* old = dc->SelectObject(&m_captionFont);
    CRect caption(m_cell.left + 10, m_cell.top + 3, m_cell.right, m_cell.bottom);
    dc->DrawText(m_folderName, &caption, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
    dc->SelectObject(old);
    return;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", m_number);
  CRect inner = m_cell;
  inner.DeflateRect(6, 6);
  dc->DrawText(number, -1, &inner, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

// Uses the same inset of 3 as Draw, so the black frame covers the yellow one exactly and a
// selection can go without repainting the cell.
void CPlayPane::DrawSelection(CDC* dc) {
  CRect selection = m_cell;
  selection.DeflateRect(3, 3);
  if (m_selected) {
    dc->FrameRect(&selection, &m_selectionBrush);
  } else {
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    dc->FrameRect(&selection, &black);
  }
}

void CPlayPane::InvalidateCell() {
  if (m_view && m_view->m_hWnd) m_view->InvalidateRect(&m_cell, TRUE);
}

// Paints at once, whereas InvalidateCell leaves it to the view's next paint message.
void CPlayPane::DrawOnView() {
  if (!m_view || !m_view->m_hWnd || m_cell.IsRectEmpty()) return;
  CClientDC dc(m_view);
  Draw(&dc);
}

// Gives the name of the folder that holds the file: "D:\rec\cam1\a.avi" gives "cam1". A file
// directly on a drive, such as "D:\a.avi", gives an empty text, as "D:" has no second backslash.
CString CPlayPane::FolderName(const char* path) {
  const std::string text = path ? path : "";
  const size_t last = text.rfind('\\');
  if (last == std::string::npos) return CString();
  const std::string rest = text.substr(0, last);
  const size_t before = rest.rfind('\\');
  if (before == std::string::npos) return CString();
  return CString(rest.substr(before + 1).c_str());
}
