/*
 * Plays one file through a CFilterGraph that lives from Open to Close; calls made without a graph
 * fail or return a neutral value. Open builds a fresh graph, renders the file, then attaches the
 * video window and the event window. HandleGraphEvents, run on the graph's notices, sets the ended
 * flag that Run clears. Progress and seeking count in ten-thousandths of the duration.
 */
#define NO_DSHOW_STRSAFE
#include <dshow.h>
#undef SubclassWindow
#undef CopyRgn

#include "playback/DirectShowPlayer.h"

#include <cstdio>
#include <cstring>

// Judges by the first byte alone; a file that is missing, unreadable or empty gives false.
bool CMediaPlayer::IsOwnFormat(const char* path) {
  if (!path) return false;
  HANDLE file = ::CreateFileW(AfxWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char head[12] = {};
  DWORD read = 0;
  ::ReadFile(file, head, sizeof head, &read, nullptr);
  ::CloseHandle(file);
  return read > 0 && head[0] == 'M';
}

CDirectShowPlayer::~CDirectShowPlayer() { Close(); }

bool CDirectShowPlayer::Open(const char* path, HWND window) {
  if (!path || std::strlen(path) < kShortestPath) return false;
  const size_t length = std::strlen(path);
  // The length check above keeps this pointer inside the path. Only the last four characters are
  // searched, and case matters: a name ending in .avi turns the clock text on, .AVI does not.
  m_clock = std::strstr(path + length - 4, "avi") != nullptr;
  m_videoWindow = window;
  Close();
  m_graph = std::make_unique<CFilterGraph>();
  if (!m_graph->CreateGraph() || !window) return false;
  if (!m_graph->OpenFile(path)) return false;
  if (!m_graph->AttachVideoWindow(window)) return false;
  return m_graph->SetEventWindow(window);
}

bool CDirectShowPlayer::Run() {
  if (!m_graph) return false;
  m_ended = 0;
  return m_graph->Run();
}

bool CDirectShowPlayer::Pause() { return m_graph && m_graph->Pause(); }

// Stopped before it moves back to the start: under Wine a graph with sound does not complete a
// seek while it runs.
bool CDirectShowPlayer::Stop() {
  if (!m_graph) return false;
  m_ended = 1;
  const bool stopped = m_graph->Stop();
  m_graph->SetPosition(0);
  return stopped;
}

// Detaches the video window and the event notices before the graph is destroyed. Open calls this
// too, so a player can be reused; a second call does nothing.
void CDirectShowPlayer::Close() {
  if (!m_graph) return;
  m_graph->Stop();
  m_graph->AttachVideoWindow(nullptr);
  m_graph->SetEventWindow(nullptr);
  m_graph.reset();
}

// Position 30 of 120 seconds gives 2500. The duration is kept for GetClockText, whose offset stays
// zero until this has run.
int CDirectShowPlayer::GetProgress() {
  if (!m_graph) return 0;
  double position = 0;
  double duration = 1.0;
  if (!m_graph->GetPosition(&position)) position = 0;
  if (!m_graph->GetDuration(&duration)) duration = 1.0;
  if (duration == 0) return 0;
  m_cachedDuration = duration;
  return static_cast<int>(position / duration * 10000);
}

// The reverse of GetProgress: 2500 with a duration of 120 seconds seeks to 30.
bool CDirectShowPlayer::SeekPermyriad(int permyriad) {
  if (!m_graph) return false;
  double duration = 1.0;
  if (!m_graph->GetDuration(&duration)) duration = 1.0;
  return m_graph->SetPosition(permyriad * duration * 0.0001);
}

bool CDirectShowPlayer::GetDuration(double* seconds) { return m_graph && m_graph->GetDuration(seconds); }
bool CDirectShowPlayer::GetPosition(double* seconds) { return m_graph && m_graph->GetPosition(seconds); }
bool CDirectShowPlayer::SetPosition(double seconds) { return m_graph && m_graph->SetPosition(seconds); }
bool CDirectShowPlayer::SetRate(double rate) { return m_graph && m_graph->SetRate(rate); }
bool CDirectShowPlayer::Snapshot(const char* path) { return m_graph && m_graph->SaveFrameBitmap(path); }
bool CDirectShowPlayer::SetVideoWindow(HWND window) { return m_graph && m_graph->AttachVideoWindow(window); }

void CDirectShowPlayer::SetNotifyWindow(HWND window) {
  if (m_graph) m_graph->SetEventWindow(window);
}

void CDirectShowPlayer::EnterFullScreen() {
  if (m_graph) m_graph->SetFullScreenMode(true);
}

void CDirectShowPlayer::LeaveFullScreen() {
  if (m_graph && m_graph->IsFullScreenMode()) m_graph->SetFullScreenMode(false);
}

// The rectangle passed in is ignored; the video fills the client area of the window given to Open.
bool CDirectShowPlayer::FitVideo(int, int, int, int) {
  if (!m_graph) return false;
  RECT client = {};
  if (m_videoWindow) ::GetClientRect(m_videoWindow, &client);
  return m_graph->PlaceVideoWindow(0, 0, client.right, client.bottom);
}

void CDirectShowPlayer::SetEndCallBack(MediaPlayerEndCallback callback, void* user) {
  m_endCallback = callback;
  m_endUser = user;
}

CString CDirectShowPlayer::GetClockText(int permyriad) {
  if (!m_clock) return CString();
  const time_t at = m_startTime + static_cast<time_t>(permyriad * m_cachedDuration * 0.0001);
  struct tm local = {};
  if (localtime_s(&local, &at) != 0) return CString();
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return CString(text);
}

void CDirectShowPlayer::HandleGraphEvents() {
  if (!m_graph || !m_graph->GetEventInterface()) return;
  long code = 0;
  LONG_PTR first = 0;
  LONG_PTR second = 0;
  // A zero timeout takes only events already waiting. The loop ends after the end callback, which
  // may close the graph, so nothing here touches the graph afterwards.
  while (m_graph && m_graph->GetEventInterface()->GetEvent(&code, &first, &second, 0) == S_OK) {
    m_graph->GetEventInterface()->FreeEventParams(code, first, second);
    if (code != EC_COMPLETE) continue;
    m_ended = 1;
    if (m_endCallback) m_endCallback(first, second, m_endUser);
    break;
  }
}
