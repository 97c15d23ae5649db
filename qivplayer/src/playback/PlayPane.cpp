#include "playback/PlayPane.h"

#include <objbase.h>
#include <process.h>

#include <cstdio>
#include <cstring>

#include "app/QivPlayerApp.h"
#include "playback/PaneMessages.h"

// What an open thread is given and what it found; the pane reads the results on the
// user-interface thread once the thread has ended.
struct PaneOpenJob {
  std::string path;
  bool viaSdk = false;
  CPlayPane* pane = nullptr;
  CDirectShowPlayer* player = nullptr;
  CWnd* videoWindow = nullptr;
  HWND videoHandle = nullptr;
  HWND notify = nullptr;
  LPARAM generation = 0;
  int result = 0;
  VX_HANDLE handle = 0;
  double length = 0;
};

void PaneOpenThreadBody(PaneOpenJob& job);

namespace {

constexpr DWORD kOpenWaitMs = 5000;
constexpr DWORD kSettleWaitMs = 3000;
constexpr COLORREF kCaptionColour = RGB(100, 100, 150);
constexpr int kSdkFileEnd = 13;

int __stdcall VxEventCallBack(unsigned, int eventCode, void*, int value, void* user) {
  // The SDK's own thread: the pane is only told, through its view's queue.
  if (eventCode == kSdkFileEnd && user) {
    const CPlayPane* pane = static_cast<const CPlayPane*>(user);
    ::PostMessageA(pane->m_notifyHandle, WM_PANE_SDK_END, reinterpret_cast<WPARAM>(user),
                   static_cast<LPARAM>(static_cast<unsigned>(value)));
  }
  return 0;
}

void PlayerEndCallBack(LONG_PTR, LONG_PTR, void* user) {
  CPlayPane* pane = static_cast<CPlayPane*>(user);
  ::PostMessageA(pane->m_notifyHandle, WM_PANE_PLAYER_END, reinterpret_cast<WPARAM>(pane),
                 pane->CurrentGeneration());
}

bool IsSdkFile(const char* path) {
  const char* dot = std::strrchr(path, '.');
  return dot && std::strcmp(dot + 1, "asf") == 0;
}

unsigned __stdcall OpenThread(void* parameter) {
  auto* held = static_cast<std::shared_ptr<PaneOpenJob>*>(parameter);
  std::shared_ptr<PaneOpenJob> job = *held;
  delete held;
  const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  PaneOpenThreadBody(*job);
  if (com) ::CoUninitialize();
  ::PostMessageA(job->notify, WM_PANE_OPENED, reinterpret_cast<WPARAM>(job->pane), job->generation);
  return 0;
}

// Waits for a thread while answering the messages other threads send to this thread's windows
// (a renderer being given its owner window sends some), so neither waits for the other.
bool WaitAnsweringSentMessages(HANDLE thread, DWORD milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    const DWORD left = now >= end ? 0 : static_cast<DWORD>(end - now);
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return false;
    MSG message;
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

void PaneOpenThreadBody(PaneOpenJob& job) {
  if (!job.viaSdk) {
    if (!job.player->Open(job.path.c_str(), job.videoWindow) || !job.player->Run()) return;
    job.player->WaitUntilSettled(kSettleWaitMs);
    double duration = 0;
    if (job.player->GetDuration(&duration)) job.length = duration;
    job.result = 1;
    return;
  }
  if (!job.videoHandle) return;
  std::vector<char> path(job.path.begin(), job.path.end());
  path.push_back('\0');
  job.handle = VX_SDK_Playback(path.data(), job.videoHandle);
  if (!job.handle) return;
  VX_SDK_SetEventCallBack(job.handle, 0, VxEventCallBack, job.pane);
  VX_SDK_PlayBackControl(job.handle, 0, 0, nullptr);
  int position = 0;
  const int length = VX_SDK_PlayBackControl(job.handle, 9, 0, &position);
  if (length > 0) job.length = length;
  job.result = 1;
}

CPlayPane::CPlayPane(CWnd* view) : m_view(view) {
  m_selectionBrush.CreateSolidBrush(RGB(255, 255, 0));
  m_backgroundBrush.CreateSolidBrush(RGB(0, 0, 0));
  m_frameBrush.CreateSolidBrush(RGB(100, 100, 100));
  m_captionFont.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "宋体");
  m_player.SetEndCallBack(PlayerEndCallBack, this);
}

CPlayPane::~CPlayPane() {
  // The video window goes with the pane, so nothing may draw into it afterwards.
  if (m_openThread) {
    // The open thread still uses the player: it must end before the player goes.
    WaitAnsweringSentMessages(m_openThread, INFINITE);
    ::CloseHandle(m_openThread);
    m_openThread = nullptr;
    if (m_job && m_job->handle) VX_SDK_StopPlayback(m_job->handle);
    m_job.reset();
  }
  ReleaseCurrentFile();
  if (m_videoWindow.m_hWnd) m_videoWindow.DestroyWindow();
}

BOOL CPlayPane::CreateVideoWindow() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", m_number);
  if (!m_videoWindow.Create(text, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(0, 0, 0, 0), m_view,
                            0xFFFF)) {
    return FALSE;
  }
  m_videoHandle = m_videoWindow.m_hWnd;
  m_notifyHandle = m_view->m_hWnd;
  return TRUE;
}

void CPlayPane::ReleaseCurrentFile() {
  if (m_sdkHandle) VX_SDK_StopPlayback(m_sdkHandle);
  m_sdkHandle = 0;
  m_sdk = 0;
  m_player.Close();
}

int CPlayPane::Open(const char* path) {
  // One open at a time: the thread of an earlier one still uses the player.
  if (m_job || !path) return 0;
  ReleaseCurrentFile();
  m_path = path;
  m_folderName = FolderName(path);
  m_playing = 0;
  m_paused = 0;

  auto job = std::make_shared<PaneOpenJob>();
  job->path = path;
  job->viaSdk = IsSdkFile(path);
  job->pane = this;
  job->player = &m_player;
  job->videoWindow = &m_videoWindow;
  job->videoHandle = m_videoHandle;
  job->notify = m_notifyHandle;
  job->generation = ++m_generation;
  if (!job->viaSdk) m_videoWindow.SetEventCallback(GraphEventCallBack, &m_player);

  HANDLE thread = nullptr;
  {
    CQivPlayerApp* app = dynamic_cast<CQivPlayerApp*>(AfxGetApp());
    if (app) ::EnterCriticalSection(&app->m_openLock);
    auto* held = new std::shared_ptr<PaneOpenJob>(job);
    thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, OpenThread, held, 0, nullptr));
    if (!thread) delete held;
    if (app) ::LeaveCriticalSection(&app->m_openLock);
  }
  if (!thread) return 0;
  m_job = job;
  if (!WaitAnsweringSentMessages(thread, kOpenWaitMs)) {
    m_openThread = thread;
    return 1;  // busy until the thread's notice arrives
  }
  ::CloseHandle(thread);
  m_job.reset();
  ApplyOpenResult(*job);
  return job->result;
}

void CPlayPane::OnOpenFinished(LPARAM generation) {
  if (!m_job || m_job->generation != generation) return;  // taken already
  std::shared_ptr<PaneOpenJob> job = std::move(m_job);
  if (m_openThread) {
    ::WaitForSingleObject(m_openThread, INFINITE);  // it posted this as its last act
    ::CloseHandle(m_openThread);
    m_openThread = nullptr;
  }
  ApplyOpenResult(*job);
}

void CPlayPane::ApplyOpenResult(const PaneOpenJob& job) {
  if (job.generation != m_generation) {
    // Stopped while it opened: what it opened is closed again.
    if (job.handle) VX_SDK_StopPlayback(job.handle);
    if (!job.viaSdk) m_player.Close();
    return;
  }
  if (!job.result) {
    if (job.handle) VX_SDK_StopPlayback(job.handle);
    if (!job.viaSdk) m_player.Close();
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
  m_sdkHandle = job.handle;
  m_length = job.length;
  // Under Wine a graph that renders sound may not tell its length to the thread that just
  // started it; it does a moment later.
  double duration = 0;
  if (!m_sdk && m_length <= 0 && m_player.GetDuration(&duration)) m_length = duration;
  m_open = 1;
  m_playing = 1;
  InvalidateCell();
}

// A file of a list that does not open: the list goes on with the next entry, as at the end of a
// file, and past the last entry the pane is free.
void CPlayPane::OpenNextAfterFailure() {
  if (++m_listIndex < m_list.size()) {
    Open(m_list[m_listIndex]);
    return;
  }
  m_listIndex = 0;
  m_open = 0;
  DrawOnView();
}

int CPlayPane::Play() {
  if (m_job) return 0;
  m_playing = 1;
  m_paused = 0;
  if (m_sdk) return VX_SDK_PlayBackControl(m_sdkHandle, 0, 0, nullptr) == 0;
  return m_player.Run();
}

int CPlayPane::Pause() {
  if (m_job) return 0;
  m_playing = 0;
  m_paused = 1;
  if (m_sdk) return VX_SDK_PlayBackControl(m_sdkHandle, 2, 0, nullptr) == 0;
  return m_player.Pause();
}

int CPlayPane::Stop() {
  if (!m_open && !m_job) return 0;
  m_playing = 0;
  m_paused = 0;
  m_listMode = 0;
  m_open = 0;
  if (m_job) {
    // The open thread still runs: what it opens is closed when its notice arrives.
    ++m_generation;
    InvalidateCell();
    return 1;
  }
  if (m_sdk) {
    m_sdk = 0;
    const int result = VX_SDK_StopPlayback(m_sdkHandle);
    m_sdkHandle = 0;
    InvalidateCell();
    return result == 0;
  }
  m_player.Close();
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
  return Open(m_list[m_listIndex]);
}

void CPlayPane::Advance() {
  m_playing = 0;
  m_paused = 0;
  if (m_sdkHandle) VX_SDK_StopPlayback(m_sdkHandle);
  m_sdkHandle = 0;
  if (m_listMode) {
    ++m_listIndex;
    if (m_list.empty() || m_listIndex >= m_list.size()) {
      m_listIndex = 0;
      m_open = 0;
    } else {
      Open(m_list[m_listIndex]);
    }
  } else {
    m_open = 0;
  }
  if (!m_open && !m_job) {
    m_sdk = 0;
    m_player.Close();
    DrawOnView();
  }
}

void CPlayPane::OnSdkEnded(LPARAM handle) {
  if (!m_sdk || m_job || static_cast<VX_HANDLE>(handle) != m_sdkHandle) return;
  m_open = 0;
  Advance();
}

void CPlayPane::OnPlayerEnded(LPARAM generation) {
  if (m_sdk || m_job || generation != m_generation || !m_open) return;
  Advance();
}

int CPlayPane::GetProgress(double* permyriad) {
  if (m_job || !permyriad) return 0;
  if (m_sdk) {
    int position = 0;
    const int length = VX_SDK_PlayBackControl(m_sdkHandle, 9, 0, &position);
    if (length <= 0) return 0;
    m_length = length;
    *permyriad = position * 10000.0 / length;
    return 1;
  }
  *permyriad = m_player.GetProgress();
  double duration = 0;
  if (m_length <= 0 && m_player.GetDuration(&duration)) m_length = duration;
  return 1;
}

int CPlayPane::GetPosition(double* seconds) {
  if (!seconds) return 0;
  *seconds = 0;
  if (m_job) return 1;
  if (m_sdk) {
    int position = 0;
    VX_SDK_PlayBackControl(m_sdkHandle, 9, 0, &position);
    *seconds = position;
    return 1;
  }
  m_player.GetPosition(seconds);
  return 1;
}

int CPlayPane::Seek(double permyriad) {
  if (m_job) return 0;
  if (m_sdk) {
    const int percent = static_cast<int>(static_cast<int>(permyriad) * 100 * 0.0001);
    const int result = VX_SDK_PlayBackControl(m_sdkHandle, 5, percent, nullptr);
    int position = 0;
    VX_SDK_PlayBackControl(m_sdkHandle, 9, 0, &position);
    return result;
  }
  return m_player.SeekPermyriad(static_cast<int>(permyriad));
}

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
  if (m_job) return 0;
  if (m_sdk) return VX_SDK_PlayBackControl(m_sdkHandle, 3, SpeedCode(speed), nullptr) == 0;
  return m_player.SetRate(speed);
}

int CPlayPane::Snapshot(const char* path) {
  if (m_job || !path) return 0;
  if (m_sdk) {
    std::vector<char> text(path, path + std::strlen(path) + 1);
    return VX_SDK_CapturePicture(m_sdkHandle, text.data()) == 0;
  }
  return m_player.Snapshot(path);
}

void CPlayPane::PlaceVideo(const CRect& cell) {
  m_cell = cell;
  if (!m_videoHandle) return;
  const int margin = m_stretch ? 6 : cell.Width() / 8 + 1;
  int width = cell.Width() - 2 * margin;
  int height = cell.Height() - 22;
  if (cell.IsRectEmpty()) width = height = 0;
  ::MoveWindow(m_videoHandle, cell.left + margin, cell.top + 16, width < 0 ? 0 : width,
               height < 0 ? 0 : height, TRUE);
}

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
    LayoutZoomed();
    if (m_open && !m_sdk && !m_job) {
      m_player.EnterFullScreen();
      m_player.SetVideoWindow(m_videoHandle);
      m_player.SetNotifyWindow(m_videoHandle);
    }
    return;
  }
  if (m_sdk) {
    PlaceVideo(m_cell);
  } else if (!m_job) {
    m_player.LeaveFullScreen();
    m_player.SetVideoWindow(m_videoHandle);
    m_player.SetNotifyWindow(m_videoHandle);
  }
}

bool CPlayPane::IsBusy() const {
  if (m_job) return true;
  return m_open && (m_sdk || !const_cast<CDirectShowPlayer&>(m_player).IsEnded());
}

void CPlayPane::Draw(CDC* dc) {
  const bool busy = IsBusy();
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
    if (m_open && !m_sdk && !m_job) m_player.FitVideo(0, 0, 0, 0);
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

void CPlayPane::DrawOnView() {
  if (!m_view || !m_view->m_hWnd || m_cell.IsRectEmpty()) return;
  CClientDC dc(m_view);
  Draw(&dc);
}

CString CPlayPane::FolderName(const char* path) {
  const std::string text = path ? path : "";
  const size_t last = text.rfind('\\');
  if (last == std::string::npos) return CString();
  const std::string rest = text.substr(0, last);
  const size_t before = rest.rfind('\\');
  if (before == std::string::npos) return CString();
  return CString(rest.substr(before + 1).c_str());
}
