// DirectShow's header pulls in windowsx.h, whose macros clash with the window layer's names.
#define NO_DSHOW_STRSAFE
#include <dshow.h>
#undef SubclassWindow
#undef CopyRgn

#include "playback/FilterGraph.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "controls/SolidStatic.h"
#include "mfc/core/TextEdge.h"
#include "playback/PackedDibFile.h"

namespace {

// Clears the pointer as well, so a second release does nothing and later null checks see that it
// is gone.
template <class T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// DirectShow media time counts units of 100 nanoseconds, ten million to the second.
constexpr double kUnitsPerSecond = 10000000.0;

// Replaces an existing file. Storing fewer bytes than asked counts as failure.
bool WriteWholeFile(const wchar_t* path, const void* data, size_t size) {
  HANDLE file = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  ::CloseHandle(file);
  return ok && written == size;
}

}  // namespace

CFilterGraph::CFilterGraph() = default;

CFilterGraph::~CFilterGraph() { FreeGraph(); }

// Refuses while a graph is already held. COM must be initialised on the calling thread.
// Registration in the running object table is optional: its result does not affect the return
// value.
bool CFilterGraph::CreateGraph() {
  if (m_builder) return false;
  if (FAILED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IGraphBuilder, reinterpret_cast<void**>(&m_builder)))) {
    m_builder = nullptr;
    return false;
  }
  RegisterInRot();
  return QueryGraphInterfaces();
}

bool CFilterGraph::QueryGraphInterfaces() {
  if (!m_builder) return false;
  bool all = true;
  // A missing interface leaves a null pointer and makes the result false, but the others are still
  // asked for, so methods that test their own pointer can use what the graph does offer.
  auto ask = [this, &all](REFIID id, auto** out) {
    if (FAILED(m_builder->QueryInterface(id, reinterpret_cast<void**>(out)))) {
      *out = nullptr;
      all = false;
    }
  };
  ask(IID_IMediaControl, &m_control);
  ask(IID_IMediaEventEx, &m_events);
  ask(IID_IBasicVideo, &m_basicVideo);
  ask(IID_IBasicAudio, &m_basicAudio);
  ask(IID_IVideoWindow, &m_videoWindow);
  ask(IID_IMediaSeeking, &m_seeking);
  // The position, duration and seek methods convert with kUnitsPerSecond, which is right only for
  // this time format.
  if (m_seeking) m_seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
  return all;
}

// The video window is hidden and cut from its owner, and the notices are turned off, while the
// interfaces for doing so are still held. The table entry is revoked as well, because it holds a
// reference that would keep the graph alive. With nothing held, the interface steps are skipped.
void CFilterGraph::FreeGraph() {
  if (m_videoWindow) {
    m_videoWindow->put_Visible(OAFALSE);
    m_videoWindow->put_MessageDrain(0);
    m_videoWindow->put_Owner(0);
  }
  if (m_events) m_events->SetNotifyWindow(0, 0, 0);
  RevokeFromRot();
  m_frames.Release();
  ReleaseInterface(m_seeking);
  ReleaseInterface(m_control);
  ReleaseInterface(m_events);
  ReleaseInterface(m_basicVideo);
  ReleaseInterface(m_basicAudio);
  ReleaseInterface(m_videoWindow);
  ReleaseInterface(m_builder);
  m_owner = nullptr;
}

// Takes a reference of its own, which FreeGraph gives back; the caller still releases the one it
// holds. A null builder only frees the current graph.
bool CFilterGraph::AttachGraph(IGraphBuilder* builder) {
  FreeGraph();
  if (!builder) return true;
  m_builder = builder;
  m_builder->AddRef();
  RegisterInRot();
  return QueryGraphInterfaces();
}

bool CFilterGraph::OpenFile(const char* path) {
  if (!m_builder || !path) return false;
  const std::wstring wide = AfxWide(path);
  if (wide.empty() || wide.size() > MAX_PATH) return false;
  if (FAILED(m_builder->RenderFile(wide.c_str(), nullptr))) return false;
  // m_frames goes in after the file is rendered, and only this flag makes the open fail because of
  // it.
  bool broken = false;
  m_frames.Insert(m_builder, &broken);
  return !broken;
}

// The video is hidden while its owner, size and style change, so the steps do not show. The
// message drain passes its mouse and keyboard messages to the same window. A null window detaches
// it: no owner, size 0 by 0, left hidden. SaveWindowPicture later reads m_owner.
bool CFilterGraph::AttachVideoWindow(HWND window) {
  if (!m_videoWindow) return false;
  m_owner = window;
  m_videoWindow->put_Visible(OAFALSE);
  m_videoWindow->put_Owner(reinterpret_cast<OAHWND>(window));
  RECT client = {};
  if (window) ::GetClientRect(window, &client);
  m_videoWindow->SetWindowPosition(0, 0, client.right, client.bottom);
  m_videoWindow->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  m_videoWindow->put_MessageDrain(reinterpret_cast<OAHWND>(window));
  m_videoWindow->put_Visible(window ? OATRUE : OAFALSE);
  return true;
}

// Moves the video while it is hidden, then restores the visibility found before, so a hidden one
// stays hidden.
bool CFilterGraph::PlaceVideoWindow(int left, int top, int width, int height) {
  if (!m_videoWindow) return false;
  long visible = OAFALSE;
  m_videoWindow->get_Visible(&visible);
  m_videoWindow->put_Visible(OAFALSE);
  m_videoWindow->SetWindowPosition(left, top, width, height);
  m_videoWindow->put_Visible(visible);
  return true;
}

bool CFilterGraph::SetEventWindow(HWND window) {
  if (!m_events) return false;
  return SUCCEEDED(m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), WM_GRAPHNOTIFY, 0));
}

// Waits at most 10 ms. A graph still changing state returns a success code too, so its state is
// reported; -1 means no control interface or a failed call, and equals none of the state
// constants.
long CFilterGraph::ReadState() const {
  if (!m_control) return -1;
  OAFilterState state = State_Stopped;
  const HRESULT result = m_control->GetState(10, &state);
  if (FAILED(result)) return -1;
  return state;
}

bool CFilterGraph::Run() {
  if (!m_builder || !m_control) return false;
  // Skips a needless command. An unreadable state (-1) does not match, so the command is still
  // sent; Pause and Stop work the same way.
  if (ReadState() == State_Running) return true;
  return SUCCEEDED(m_control->Run());
}

bool CFilterGraph::Pause() {
  if (!m_builder || !m_control) return false;
  if (ReadState() == State_Paused) return true;
  return SUCCEEDED(m_control->Pause());
}

bool CFilterGraph::Stop() {
  if (!m_builder || !m_control) return false;
  if (ReadState() == State_Stopped) return true;
  return SUCCEEDED(m_control->Stop());
}

// Requires exactly S_OK: a graph still in transition when the time runs out returns a different
// success code, which gives false here.
bool CFilterGraph::WaitUntilSettled(DWORD milliseconds) const {
  OAFilterState state = State_Stopped;
  return m_control && m_control->GetState(milliseconds, &state) == S_OK;
}

bool CFilterGraph::IsRunning() const { return ReadState() == State_Running; }
bool CFilterGraph::IsPaused() const { return ReadState() == State_Paused; }
bool CFilterGraph::IsStopped() const { return ReadState() == State_Stopped; }

bool CFilterGraph::SetFullScreenMode(bool on) {
  if (!m_videoWindow) return false;
  const HRESULT result = m_videoWindow->put_FullScreenMode(on ? OATRUE : OAFALSE);
  m_videoWindow->HideCursor(OAFALSE);
  return SUCCEEDED(result);
}

bool CFilterGraph::IsFullScreenMode() const {
  long mode = OAFALSE;
  return m_videoWindow && SUCCEEDED(m_videoWindow->get_FullScreenMode(&mode)) && mode != OAFALSE;
}

bool CFilterGraph::GetPosition(double* seconds) const {
  LONGLONG position = 0;
  if (!m_seeking || !seconds || FAILED(m_seeking->GetCurrentPosition(&position))) return false;
  *seconds = position / kUnitsPerSecond;
  return true;
}

bool CFilterGraph::GetDuration(double* seconds) const {
  LONGLONG duration = 0;
  if (!m_seeking || !seconds || FAILED(m_seeking->GetDuration(&duration))) return false;
  *seconds = duration / kUnitsPerSecond;
  return true;
}

// Under Wine a seek on a graph that renders sound never completes unless the graph is stopped
// first (and a later Stop then hangs), so such a graph is stopped, moved and put back.
bool CFilterGraph::SetPosition(double seconds) {
  if (!m_seeking) return false;
  LONGLONG position = static_cast<LONGLONG>(seconds * kUnitsPerSecond);
  const long state = ReadState();
  // Stopped is 0, paused 1 and running 2, so this passes over a stopped graph and an unreadable
  // one (-1). A state above 0 also proves that m_control is set.
  const bool stopFirst = state > State_Stopped && HasAudioRenderer();
  if (stopFirst) m_control->Stop();
  // 1.5 seconds goes out as 15000000. With the key frame flag the graph may land near the
  // requested time, not exactly on it.
  const HRESULT result = m_seeking->SetPositions(&position,
                                                 AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                                                 nullptr, AM_SEEKING_NoPositioning);
  if (stopFirst) {
    if (state == State_Running) {
      m_control->Run();
    } else {
      m_control->Pause();
    }
  }
  return SUCCEEDED(result);
}

bool CFilterGraph::SetRate(double rate) {
  return m_seeking && SUCCEEDED(m_seeking->SetRate(rate));
}

// Asks the filters one by one, since the graph manager itself offers IBasicAudio with or without
// sound. Enumerated filters arrive with a reference, released here after each test.
bool CFilterGraph::HasAudioRenderer() const {
  if (!m_builder) return false;
  IEnumFilters* filters = nullptr;
  if (FAILED(m_builder->EnumFilters(&filters)) || !filters) return false;
  bool found = false;
  IBaseFilter* filter = nullptr;
  while (!found && filters->Next(1, &filter, nullptr) == S_OK) {
    IBasicAudio* audio = nullptr;
    if (SUCCEEDED(filter->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&audio)))) {
      found = true;
      audio->Release();
    }
    filter->Release();
  }
  filters->Release();
  return found;
}

bool CFilterGraph::SaveFrameBitmap(const char* path) {
  if (!m_basicVideo || !path) return false;
  const std::wstring wide = AfxWide(path);
  if (wide.empty() || wide.size() > MAX_PATH) return false;
  // The sources are tried in this order until one succeeds; a failed file write also moves on to
  // the next.
  return SaveGrabbedFrame(wide.c_str()) || SaveRendererImage(wide.c_str()) || SaveWindowPicture(wide.c_str());
}

bool CFilterGraph::SaveGrabbedFrame(const wchar_t* path) {
  const std::vector<uint8_t> picture = m_frames.LastPicture();
  if (picture.empty()) return false;
  const std::vector<uint8_t> file = packed_dib::MakeFile(picture.data(), picture.size());
  return !file.empty() && WriteWholeFile(path, file.data(), file.size());
}

bool CFilterGraph::SaveRendererImage(const wchar_t* path) {
  long size = 0;
  // With a null buffer the call only reports the size needed, which is checked before that much
  // memory is allocated; the second call fills it.
  if (FAILED(m_basicVideo->GetCurrentImage(&size, nullptr)) || size <= 0 ||
      static_cast<size_t>(size) > packed_dib::kLargestImage) {
    return false;
  }
  std::vector<uint8_t> image(static_cast<size_t>(size));
  if (FAILED(m_basicVideo->GetCurrentImage(&size, reinterpret_cast<long*>(image.data())))) return false;
  const std::vector<uint8_t> file = packed_dib::MakeFile(image.data(), image.size());
  return !file.empty() && WriteWholeFile(path, file.data(), file.size());
}

// The renderer window's picture as it stands on the screen, as a 24-bit bottom-up BMP.
bool CFilterGraph::SaveWindowPicture(const wchar_t* path) {
  if (!m_owner || !::IsWindow(m_owner)) return false;
  RECT client = {};
  ::GetClientRect(m_owner, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return false;
  // The pixels come from the screen, so the client corner is needed in screen coordinates, and
  // anything covering the window there is in the picture.
  POINT origin = {0, 0};
  ::ClientToScreen(m_owner, &origin);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool saved = false;
  if (bitmap && bits) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    ::SelectObject(memory, old);
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes (15 + 3) & ~3
    // = 16. The section uses the same layout, so its bits can be copied in one block.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * height);
    info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * height);
    std::memcpy(dib.data(), &info.bmiHeader, sizeof(BITMAPINFOHEADER));
    // The GdiFlush above has completed the blit; without it this direct read could come before the
    // pixels arrive.
    std::memcpy(dib.data() + sizeof(BITMAPINFOHEADER), bits, stride * height);
    const std::vector<uint8_t> file = packed_dib::MakeFile(dib.data(), dib.size());
    saved = !file.empty() && WriteWholeFile(path, file.data(), file.size());
  }
  if (bitmap) ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return saved;
}

bool CFilterGraph::RegisterInRot() {
  IRunningObjectTable* table = nullptr;
  if (FAILED(::GetRunningObjectTable(0, &table)) || !table) return false;
  wchar_t name[128];
  // The builder's address and the process id make the name distinct among running graphs; graph
  // viewers such as GraphEdit look for names of this kind.
  std::swprintf(name, 128, L"FilterGraph %08p pid %08x", static_cast<void*>(m_builder),
                static_cast<unsigned>(::GetCurrentProcessId()));
  IMoniker* moniker = nullptr;
  bool registered = false;
  if (SUCCEEDED(::CreateItemMoniker(L"!", name, &moniker))) {
    // With this flag the table holds a strong reference to the graph, so releasing m_builder alone
    // would not destroy it; RevokeFromRot needs the cookie to end that.
    registered = SUCCEEDED(table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, m_builder, moniker,
                                           &m_rotCookie));
    moniker->Release();
  }
  table->Release();
  return registered;
}

void CFilterGraph::RevokeFromRot() {
  // Zero stands for no registration, and resetting the cookie below makes a repeated call do
  // nothing.
  if (!m_rotCookie) return;
  IRunningObjectTable* table = nullptr;
  if (SUCCEEDED(::GetRunningObjectTable(0, &table)) && table) {
    table->Revoke(m_rotCookie);
    table->Release();
  }
  m_rotCookie = 0;
}
