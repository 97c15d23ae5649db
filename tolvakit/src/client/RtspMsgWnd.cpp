/*
 * Runs one camera's session inside a message-only window, whose messages drive connecting,
 * receiving, drawing, sound and recording. Creating the window begins the first attempt: a host
 * name is looked up, the socket connects, and ReceiveAll then feeds protocol_, which calls back
 * with replies, events and frames. Other threads come in through Call, which runs their request on
 * the window's thread, so the session's work is not spread over threads. state_ says how far the
 * session has got, and a failure or disconnect stamps disconnectTick_, from which CheckStatus
 * times the next attempt.
 */
#include "RtspMsgWnd.h"

#include <cstdio>
#include <cstring>

#include "AddressText.h"
#include "FileHelpers.h"
#include "LogSink.h"
#include "SockTool.h"

namespace tolvakit {

namespace {

// The ids must differ, since SetTimer with an id already in use on the window replaces that timer.
// A new one also belongs in the list that WM_DESTROY kills.
constexpr UINT_PTR kTimerConnect = 1;
constexpr UINT_PTR kTimerKeepAlive = 2;
constexpr UINT_PTR kTimerTalk = 3;
constexpr UINT_PTR kTimerStatus = 5;
constexpr UINT_PTR kTimerRepaint = 7;
// One read takes what has arrived, up to this much: each read is a round trip to the system (to
// the Wine server under Wine), so a picture of many packets should not cost many reads.
constexpr int32_t kReceiveChunk = 65536;
// A longer coded frame is refused before it is decoded into the fixed buffer pcm_.
constexpr int32_t kLargestAudio = 8192;
constexpr wchar_t kClassName[] = L"CRtspMsgWnd";

// Finds the module by an address inside it, because this code may sit in a DLL and not in the
// program's own file. The reference count is left alone, so there is nothing to release.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

unsigned Address(const void* pointer) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

CRtspMsgWnd::CRtspMsgWnd() { sendBuffer_.SetBufferSize(8192, CLineBuffer::kDefaultCeiling); }

CRtspMsgWnd::~CRtspMsgWnd() {
  Destroy();
  CancelLookup();
  CloseSocket(m_sock);
}

void CRtspMsgWnd::SetParams(const RtspConnectParams& params) {
  protocol_.SetParams(params);
  state_ = eRtspStatus_Init;
}

bool CRtspMsgWnd::Create() {
  if (hwnd_.load()) return true;
  const HINSTANCE module = ThisModule();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  // The class is shared by all cameras of the process: the first one registers it, and for later
  // ones the "already exists" error is the normal case.
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  // WM_CREATE is handled before this returns, so the first connection attempt has been made or
  // begun by then. The object travels along as the last argument for WM_NCCREATE to pick up.
  return CreateWindowExW(0, kClassName, kClassName, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, this) != nullptr;
}

// DestroyWindow works only on the thread that made the window. hwnd_ is cleared on the way, in
// WM_NCDESTROY.
void CRtspMsgWnd::Destroy() {
  if (HWND window = hwnd_.load()) DestroyWindow(window);
}

LRESULT CALLBACK CRtspMsgWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE comes before WM_CREATE, and OnCreate already needs hwnd_ for its timers and the
  // lookup. Messages that arrive even earlier find no object and get the default handling.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CRtspMsgWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = window;
  }
  auto* self = reinterpret_cast<CRtspMsgWnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // This is the window's last message. With hwnd_ cleared, Call answers for itself from now on.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT CRtspMsgWnd::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = hwnd_.load();
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    // The window still exists at this point, so Disconnect can kill its timers and a lookup can be
    // cancelled before its target goes.
    case WM_DESTROY:
      Disconnect();
      render_.ReleaseOsd();
      for (UINT_PTR id : {kTimerConnect, kTimerKeepAlive, kTimerTalk, kTimerStatus, kTimerRepaint}) KillTimer(window, id);
      return 0;
    case kMsgConnectResult:
      OnConnectResult(static_cast<SOCKET>(wParam), lParam);
      return 0;
    // Ends the GetMessage loop in CRtspClientThread::Run, which then destroys the window.
    case kMsgQuit:
      PostQuitMessage(0);
      return 0;
    case kMsgSocketEvent:
      return OnSocketEvent(static_cast<SOCKET>(wParam), lParam);
    case kMsgHostLookup:
      OnHostLookup(reinterpret_cast<HANDLE>(wParam), lParam);
      return 0;
    case kMsgMainUICall:
      return RunCall(static_cast<int>(wParam), lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Runs a request on the window's thread and waits for its answer, up to timeoutMs. From the
// window's own thread the system calls the procedure directly, so a callback can use it without
// waiting for itself.
LRESULT CRtspMsgWnd::Call(int code, LPARAM argument, DWORD timeoutMs) {
  HWND window = hwnd_.load();
  // Without a window only what can be kept is accepted: OnCreate applies the margins, and the mute
  // is used when the sound starts. A disconnect succeeds because there is nothing to end, the
  // stream path is empty, and other requests fail.
  if (!window) {
    switch (code) {
      case kCallSetMute:
        mute_ = static_cast<int>(argument);
        return 0;
      case kCallSetMargins:
        if (const int* margins = reinterpret_cast<const int*>(argument))
          margins_ = RECT{margins[0], margins[1], margins[2], margins[3]};
        return 0;
      case kCallDisconnect:
        return 0;
      case kCallGetStreamPath:
        if (auto* text = reinterpret_cast<std::string*>(argument)) text->clear();
        return 0;
      default:
        return -1;
    }
  }
  DWORD_PTR result = static_cast<DWORD_PTR>(-1);
  if (!SendMessageTimeoutW(window, kMsgMainUICall, static_cast<WPARAM>(code), argument, SMTO_NORMAL, timeoutMs, &result))
    return -1;  // the window went away meanwhile, or its thread is stuck
  return static_cast<LRESULT>(result);
}

// The argument is a plain number for some codes and a pointer to the caller's data for others, so
// a new code must agree on it at both ends.
LRESULT CRtspMsgWnd::RunCall(int code, LPARAM argument) {
  switch (code) {
    case kCallRedraw:
      return active_.load() ? render_.DrawCache() : -1;
    case kCallSetStretch:
      stretch_ = static_cast<int>(argument);
      return render_.SetStretch(stretch_);
    case kCallSetMute:
      mute_ = static_cast<int>(argument);
      audioOut_->SetMute(mute_.load());
      return 0;
    case kCallDisconnect:
      // 1 marks a wanted end: with active_ cleared, CheckStatus makes no new attempt. Any other
      // argument drops the session but leaves reconnecting on.
      if (argument == 1) active_ = 0;
      Disconnect();
      return 0;
    case kCallSendCommand:
      // Without a connection the text would wait in the send buffer and reach the next
      // session before its OPTIONS.
      if (m_sock == INVALID_SOCKET || (state_ != eRtspStatus_Connect_OK && state_ != eRtspStatus_Working)) return -1;
      return protocol_.SendCommand(reinterpret_cast<const char*>(argument)) > 0 ? 0 : -1;
    case kCallSetMargins: {
      const int* margins = reinterpret_cast<const int*>(argument);
      if (!margins) {
        TK_LOG(kLogFailure, "invalid param");
        return -1;
      }
      margins_ = RECT{margins[0], margins[1], margins[2], margins[3]};
      return render_.SetMargins(margins[0], margins[1], margins[2], margins[3]);
    }
    case kCallStartRecord:
      return StartRecord(reinterpret_cast<const RecordRequest*>(argument));
    case kCallStopRecord:
      return recording_ ? StopRecord() : -1;
    case kCallSnapshot:
      return Snapshot(reinterpret_cast<const char*>(argument));
    case kCallSetOsd:
      return SetOsd(reinterpret_cast<const OsdSettings*>(argument));
    case kCallSetRecordFps:
      recordFps_ = static_cast<uint32_t>(argument);
      pacer_.SetFramesPerSecond(recordFps_);
      return 0;
    case kCallGetStreamPath: {
      auto* text = reinterpret_cast<std::string*>(argument);
      if (!text) return -1;
      *text = protocol_.Board().StreamPath();
      return 0;
    }
    case kCallUploadFile: {
      const auto* upload = reinterpret_cast<const UploadRequest*>(argument);
      if (!upload || !upload->name || !*upload->name || !upload->data || upload->length <= 0) {
        TK_LOG(kLogFailure, "invalid param");
        return -1;
      }
      if (state_ != eRtspStatus_Working) return -1;
      return protocol_.UploadFile(upload->name, upload->data, upload->length);
    }
    case kCallToggleAudio:
      if (audioOut_->Running()) {
        audioOut_->Stop();
      } else {
        // Starting is followed by the mute setting here and at event 5, so the output follows
        // mute_ whatever was chosen while it was stopped.
        audioOut_->Start();
        audioOut_->SetMute(mute_.load());
      }
      return 0;
    default:
      TK_LOG(kLogFailure, "unknown eMainUICall call=%d", code);
      return -1;
  }
}

void CRtspMsgWnd::OnCreate() {
  active_ = 1;
  // The sinks are set before StartConnecting, because an attempt that fails at once already raises
  // event 22 through the board.
  protocol_.SetSink(this);
  protocol_.Board().SetSink(this);
  render_.EnableCache(true);
  render_.SetOsd(osdEnabled_, osdText_, osdTextColour_, osdBackground_);
  render_.SetMargins(margins_.left, margins_.top, margins_.right, margins_.bottom);
  StartConnecting();
  // This one-second timer drives both the watchdog and the reconnecting, and runs as long as the
  // window lives.
  SetTimer(hwnd_.load(), kTimerStatus, 1000, nullptr);
}

// The event goes from the board to OnBoardEvent and on to the status sink, where a CCamera turns
// it into OnStatus(22).
void CRtspMsgWnd::SetState(int state) {
  state_ = state;
  // Every failed attempt is reported, so the user sees each one.
  if (state == eRtspStatus_Connect_Fail) protocol_.Board().RaiseEvent(22);
}

void CRtspMsgWnd::StartConnecting() {
  const RtspConnectParams& params = protocol_.Params();
  if (IsDottedIPv4(params.host.c_str())) {
    int a = 0, b = 0, c = 0, d = 0;
    // The numbers are read as decimals and printed anew, so a part written "010" becomes "10".
    // inet_addr takes a leading zero as octal and would read it as 8.
    std::sscanf(params.host.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d);
    char address[16];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", a, b, c, d);
    protocol_.SetAddress(address);
    ConnectAddress();
    return;
  }
  // The state is set before the lookup begins, since OnHostLookup drops an answer that arrives in
  // another state.
  SetState(eRtspStatus_Parsing_Ddns);
  CancelLookup();
  lookupBuffer_ = new char[MAXGETHOSTSTRUCT];
  lookup_ = WSAAsyncGetHostByName(hwnd_.load(), kMsgHostLookup, params.host.c_str(), lookupBuffer_, MAXGETHOSTSTRUCT);
  if (!lookup_) {
    TK_LOG(kLogFailure, "Fail WSAAsyncGetHostByName,error=%d", WSAGetLastError());
    CancelLookup();
    disconnectTick_ = GetTickCount();
    SetState(eRtspStatus_Connect_Fail);
  }
}

// The request is cancelled before the buffer is freed, because the system writes the answer into
// that buffer. Without a lookup both steps do nothing.
void CRtspMsgWnd::CancelLookup() {
  if (lookup_) WSACancelAsyncRequest(lookup_);
  lookup_ = nullptr;
  delete[] lookupBuffer_;
  lookupBuffer_ = nullptr;
}

void CRtspMsgWnd::OnHostLookup(HANDLE lookup, LPARAM lParam) {
  // The answer to a cancelled lookup can still be waiting in the queue; its handle no longer
  // matches, and it is dropped.
  if (!lookup_ || lookup != lookup_) return;
  std::string address;
  const hostent* host = reinterpret_cast<const hostent*>(lookupBuffer_);
  if (WSAGETASYNCERROR(lParam) == 0 && host && host->h_addrtype == AF_INET && host->h_addr_list &&
      host->h_addr_list[0]) {
    in_addr first;
    std::memcpy(&first, host->h_addr_list[0], sizeof first);
    // The address is copied out as text here because host points into the buffer that CancelLookup
    // frees below.
    address = inet_ntoa(first);
  }
  lookup_ = nullptr;  // answered: nothing left to cancel
  CancelLookup();
  if (state_ != eRtspStatus_Parsing_Ddns) return;
  if (address.empty()) {
    TK_LOG(kLogFailure, "fail parse host [%s]", protocol_.Params().host.c_str());
    disconnectTick_ = GetTickCount();
    SetState(eRtspStatus_Connect_Fail);
    return;
  }
  protocol_.SetAddress(address);
  ConnectAddress();
}

int CRtspMsgWnd::ConnectAddress() {
  // There is one socket at a time: overwriting m_sock would leave the old connection open with
  // nobody to close it.
  if (m_sock != INVALID_SOCKET) {
    TK_LOG(kLogFailure, "Fail CRtspMsgWnd::StartConnectIP,m_sock=%d", static_cast<int>(m_sock));
    return -1;
  }
  SetState(eRtspStatus_Connecting);
  m_sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (m_sock == INVALID_SOCKET) {
    TK_LOG(kLogFailure, "Fail socket");
    disconnectTick_ = GetTickCount();
    SetState(eRtspStatus_Connect_Fail);
    return -1;
  }
  // This also makes the socket non-blocking, so it stands before connect. connect then normally
  // returns WSAEWOULDBLOCK at once, which is no failure, and the outcome comes as
  // kMsgConnectResult.
  WSAAsyncSelect(m_sock, hwnd_.load(), kMsgConnectResult, FD_CONNECT);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<u_short>(protocol_.Params().port));
  peer.sin_addr.s_addr = inet_addr(protocol_.Params().address.c_str());
  if (connect(m_sock, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK) {
    TK_LOG(kLogFailure, "Fail to connect");
    CloseSocket(m_sock);
    disconnectTick_ = GetTickCount();
    SetState(eRtspStatus_Connect_Fail);
    return -1;
  }
  // Bounds an attempt that gets no answer: when it fires while still connecting, OnTimer closes
  // the socket and counts the attempt as failed.
  SetTimer(hwnd_.load(), kTimerConnect, kConnectTimeoutMs, nullptr);
  return 0;
}

void CRtspMsgWnd::OnConnectResult(SOCKET socket, LPARAM lParam) {
  WSAAsyncSelect(socket, hwnd_.load(), 0, 0);
  if (socket != m_sock) {
    closesocket(socket);
    return;
  }
  KillTimer(hwnd_.load(), kTimerConnect);
  if (WSAGETSELECTERROR(lParam) != 0) {
    CloseSocket(m_sock);
    disconnectTick_ = GetTickCount();
    SetState(eRtspStatus_Connect_Fail);
    return;
  }
  // A new selection replaces the earlier one on the same socket, so from here on its events come
  // as kMsgSocketEvent.
  WSAAsyncSelect(m_sock, hwnd_.load(), kMsgSocketEvent, FD_READ | FD_WRITE | FD_CLOSE);
  SetState(eRtspStatus_Connect_OK);
  // The buffer is emptied before StartSession, so that nothing left from the last session goes out
  // ahead of the new one's first request.
  sendBuffer_.Reset(0);
  keepAliveTick_ = GetTickCount();
  protocol_.StartSession();
  render_.SetStretch(stretch_);
  SetTimer(hwnd_.load(), kTimerKeepAlive, kKeepAliveMs, nullptr);
}

int CRtspMsgWnd::OnSocketEvent(SOCKET socket, LPARAM lParam) {
  // A callback reached from ReceiveAll may pump messages and bring another socket event here. The
  // flag keeps it out of the protocol's inbox while the outer call is still parsing there.
  if (inSocketEvent_) return 0;
  if (socket != m_sock) {
    TK_LOG(kLogBroken, "CRtspMsgWnd::OnSocketEvt error,s=%d,m_sock=%d", static_cast<int>(socket),
           static_cast<int>(m_sock));
    closesocket(socket);
    return -1;
  }
  inSocketEvent_ = true;
  switch (WSAGETSELECTEVENT(lParam)) {
    // One read for each event is enough: when recv leaves data behind, Winsock posts FD_READ
    // again.
    case FD_READ:
      ReceiveAll();
      break;
    case FD_WRITE:
      Flush();
      break;
    case FD_CLOSE:
      TK_LOG(kLogNotice, "CRtspMsgWnd::OnSocketClose()");
      // What the camera sent before it closed still counts.
      while (m_sock != INVALID_SOCKET && ReceiveAll()) {
      }
      Disconnect();
      break;
    default:
      break;
  }
  inSocketEvent_ = false;
  return 0;
}

// Makes a single recv and returns true only when it took bytes, which lets the loop at FD_CLOSE
// call it until nothing is left.
bool CRtspMsgWnd::ReceiveAll() {
  if (m_sock == INVALID_SOCKET) {
    TK_LOG(kLogFailure, "CRtspMsgWnd::Recv,m_sock=%d", static_cast<int>(m_sock));
    return false;
  }
  // Read straight into the protocol's inbox, where the packets are parsed in place.
  int32_t room = 0;
  uint8_t* space = protocol_.ReceiveSpace(kReceiveChunk, &room);
  if (!space) {
    TK_LOG(kLogBroken, "rtsp inbox full");
    Disconnect();
    return false;
  }
  const int received = recv(m_sock, reinterpret_cast<char*>(space), room, 0);
  if (received > 0) {
    // The handlers called while the bytes are parsed may disconnect, so m_sock can be invalid
    // afterwards; the FD_CLOSE loop tests it before each round.
    protocol_.Received(received);
    return true;
  }
  // 0 means that the camera closed its side, while WSAEWOULDBLOCK only means that nothing has
  // arrived yet.
  if (received == 0 || WSAGetLastError() != WSAEWOULDBLOCK) Disconnect();
  return false;
}

// Queues the bytes behind those still waiting, which keeps requests in order, and then sends what
// the socket takes. The returned length means queued, not delivered. When the buffer cannot take
// all of it the session ends, since half a request would garble the stream.
int CRtspMsgWnd::WriteRtspData(const void* data, int length) {
  const int32_t written = sendBuffer_.Write(data, length);
  if (written != length) {
    TK_LOG(kLogFailure, "CRtspMsgWnd::WriteRtspData write fail,cbData=%d,ret=%d", length, written);
    Disconnect();
    return -1;
  }
  Flush();
  return length;
}

void CRtspMsgWnd::Flush() {
  if (m_sock == INVALID_SOCKET) {
    TK_LOG(kLogFailure, "CRtspMsgWnd::Send,m_sock=%d", static_cast<int>(m_sock));
    return;
  }
  // A send may take only a part: with 5000 bytes waiting and 3000 taken, Remove drops those and
  // the next round offers the other 2000.
  while (sendBuffer_.Length() > 0) {
    const int sent = send(m_sock, reinterpret_cast<const char*>(sendBuffer_.Data()), sendBuffer_.Length(), 0);
    if (sent > 0) {
      sendBuffer_.Remove(sent);
      continue;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) Disconnect();
    return;  // the rest goes at the next FD_WRITE
  }
}

// Takes down whatever is under way: lookup, recording, sound, talk and socket. It is also called
// when there is no connection, so each step has to cope with having nothing to end.
void CRtspMsgWnd::Disconnect() {
  CancelLookup();
  if (recording_) StopRecord();
  audioOut_->Stop();
  KillTimer(hwnd_.load(), kTimerTalk);
  // The pause before the next attempt counts from here.
  disconnectTick_ = GetTickCount();
  recording_ = false;
  avi_.Close();
  render_.ClearCache();
  shownWidth_ = shownHeight_ = 0;  // the window is repainted whole: the next picture is new there
  talkSequence_ = 0;
  // The socket is still open while the protocol ends its session; bytes that remain unsent after
  // that are dropped by the reset.
  protocol_.EndSession();
  sendBuffer_.Reset(0);
  if (HWND main = m_mainWnd.load()) InvalidateRect(main, nullptr, TRUE);
  // Only a disconnect that finds a socket changes the state and tells the main window, so a failed
  // attempt stays Connect_Fail and a repeated call sends no second notice. Code 6 is
  // eWndMsg_DisConnected in WndMsgName's table.
  if (m_sock != INVALID_SOCKET) {
    KillTimer(hwnd_.load(), kTimerConnect);
    CloseSocket(m_sock);
    state_ = eRtspStatus_DisConnect;
    if (HWND main = m_mainWnd.load()) PostMessageW(main, kMsgMainNotice, 6, 0);
  }
}

// The state becomes DisConnect, so CheckStatus connects anew after the pause while active_ is set.
int CRtspMsgWnd::OnProtocolError() {
  Disconnect();
  return 0;
}

void CRtspMsgWnd::OnTimer(UINT_PTR id) {
  HWND window = hwnd_.load();
  switch (id) {
    case kTimerConnect:
      KillTimer(window, kTimerConnect);
      // KillTimer does not take back a WM_TIMER already in the queue, so the state decides whether
      // the attempt is still open.
      if (state_ != eRtspStatus_Connecting) return;
      TK_LOG(kLogFailure, "rtsp connect timeout,close socket");
      CloseSocket(m_sock);
      disconnectTick_ = GetTickCount();
      SetState(eRtspStatus_Connect_Fail);
      return;
    case kTimerKeepAlive:
      if (state_ == eRtspStatus_Working) {
        keepAliveTick_ = GetTickCount();
        protocol_.KeepAlive();
      }
      return;
    case kTimerTalk:
      PumpTalk();
      return;
    case kTimerStatus:
      CheckStatus();
      return;
    // Runs once, 3000 ms after the last change of picture size, because each change starts the
    // same timer again.
    case kTimerRepaint:
      KillTimer(window, kTimerRepaint);
      if (HWND main = m_mainWnd.load()) render_.RepaintAround(main, shownWidth_, shownHeight_);
      return;
    default:
      return;
  }
}

void CRtspMsgWnd::CheckStatus() {
  const int state = state_.load();
  if (state == eRtspStatus_Connect_OK || state == eRtspStatus_Working) {
    if (protocol_.HasNotHeardFor(kDeadAfterSeconds)) {
      TK_LOG(kLogFailure, "CRtspMsgWnd::CheckStatus() detect rtsp svr is dead,disconnect it");
      Disconnect();
      return;
    }
    // A session without media hears nothing but replies: ask early, before the watchdog bites.
    if (state == eRtspStatus_Working && protocol_.HasNotHeardFor(kQuietAfterSeconds) &&
        GetTickCount() - keepAliveTick_ >= kQuietAfterSeconds * 1000) {
      // Stamped although no reply has come yet; otherwise the check would send another request
      // every second until something is heard.
      keepAliveTick_ = GetTickCount();
      protocol_.KeepAlive();
    }
    return;
  }
  // After a wanted disconnect active_ is 0 and the camera stays disconnected.
  if ((state == eRtspStatus_DisConnect || state == eRtspStatus_Connect_Fail) && active_.load()) {
    // ConnectAddress refuses while a socket is set, so one left over is closed first. That stamps
    // disconnectTick_ anew, and the pause begins again.
    if (m_sock != INVALID_SOCKET) Disconnect();
    if (GetTickCount() - disconnectTick_ >= kReconnectPauseMs) StartConnecting();
  }
}

int CRtspMsgWnd::OnRtspResponse(const char* request, const char* reply) {
  // Sent and not posted, because the texts are only lent for this call. The camera's thread stands
  // still until the main window has answered, so a stop made from the main window's thread must
  // keep answering sent messages while it waits.
  if (HWND main = m_mainWnd.load()) SendMessageW(main, kMsgResponse, reinterpret_cast<WPARAM>(request), reinterpret_cast<LPARAM>(reply));
  return cameraSink_ ? cameraSink_->OnRtspResponse(request, reply) : 0;
}

int CRtspMsgWnd::OnRtspMessage(const char* text) {
  // A 0 in place of the request marks a message the camera sent unasked.
  if (HWND main = m_mainWnd.load()) SendMessageW(main, kMsgResponse, 0, reinterpret_cast<LPARAM>(text));
  return cameraSink_ ? cameraSink_->OnRtspMessage(text) : 0;
}

int CRtspMsgWnd::OnBoardEvent(int code) {
  CBoard& board = protocol_.Board();
  switch (code) {
    // Code 5 is eWndMsg_StartWorking. Only here does the state become Working, which uploads and
    // the keep-alive requests wait for.
    case 5:
      state_ = eRtspStatus_Working;
      if (board.Audio().present) {
        audioOut_->Start();
        audioOut_->SetMute(mute_.load());
      }
      deviceName_ = board.DeviceName();
      return 0;
    // The decoder turns the picture only where the board reports a software mirror.
    case 10:
      if (board.SoftwareMirror()) {
        const auto mirror = board.Mirror();
        decoder_.SetMirror(mirror.first, mirror.second);
      }
      return 0;
    case 13:
      if (board.TalkState() == 2) {
        if (m_pAudioInEx) {
          // Talk starts at the capture's latest sequence number, so that PumpTalk reads on from
          // there and sends no older sound.
          talkSequence_ = m_pAudioInEx->LastSequence();
          SetTimer(hwnd_.load(), kTimerTalk, 200, nullptr);
        } else {
          TK_LOG(kLogFailure, "m_pAudioInEx=0x%x", Address(m_pAudioInEx));
        }
      } else {
        KillTimer(hwnd_.load(), kTimerTalk);
      }
      return 0;
    case 22:
      return statusSink_ ? statusSink_->OnBoardEvent(22) : 0;
    default:
      return 0;
  }
}

void CRtspMsgWnd::PumpTalk() {
  if (!m_pAudioInEx) {
    TK_LOG(kLogFailure, "m_pAudioInEx=0x%x", Address(m_pAudioInEx));
    KillTimer(hwnd_.load(), kTimerTalk);
    return;
  }
  uint8_t block[CDxAudioInEx::kBlock];
  uint8_t mulaw[CDxAudioInEx::kBlock / 2];
  // The talk state is tested in each round because sending can end the session. The loop takes all
  // blocks captured since the last timer tick.
  while (protocol_.Board().TalkState() == 2 &&
         m_pAudioInEx->ReadBlock(block, sizeof block, &talkSequence_) == 1) {
    const int32_t coded = CAdpcm::Encode(reinterpret_cast<const int16_t*>(block), sizeof block, mulaw, sizeof mulaw);
    // Each 16-bit sample becomes one byte, so the coded block must be exactly half as long: 1600
    // bytes would give 800.
    if (coded != static_cast<int32_t>(sizeof mulaw)) {
      TK_LOG(kLogFailure, "CAdpcm::Encode fail");
      return;
    }
    if (protocol_.SendTalkAudio(mulaw, coded) != 0) return;
  }
}

int CRtspMsgWnd::OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length,
                              unsigned timestamp) {
  if (encoding == kVideoJpeg) {
    // A picture is decoded only when the window can show it or the recording's pace takes it: a
    // camera flooding pictures costs no more than the window shows and the recording keeps.
    const bool show = showCap_.Admit(GetTickCount64());
    // WouldAllow is asked before the decoding and Allow only after it, so a picture that cannot be
    // decoded does not reach Allow.
    const bool record = recording_ && pacer_.WouldAllow();
    int32_t decodedWidth = width, decodedHeight = height;
    if ((show || record) && decoder_.Decode(&decodedWidth, &decodedHeight, data, length) == 0) {
      HWND main = m_mainWnd.load();
      // Only a picture of another size than the last one shown changes what the window shows
      // around it; an unchanged size repaints nothing (a repaint erases the window: flicker).
      if (show && (decodedWidth != shownWidth_ || decodedHeight != shownHeight_)) {
        shownWidth_ = decodedWidth;
        shownHeight_ = decodedHeight;
        if (decodedWidth != width || decodedHeight != height) TK_LOG(kLogFailure, "repaint m_mainWnd");
        if (main) render_.RepaintAround(main, decodedWidth, decodedHeight);
        SetTimer(hwnd_.load(), kTimerRepaint, 3000, nullptr);
      }
      uint8_t* picture = decoder_.GetOutbox().Data();
      if (main && show) render_.Draw(main, picture, decodedWidth, decodedHeight);
      if (record && pacer_.Allow()) RecordFrame(picture, decoder_.GetOutbox().Length(), decodedWidth, decodedHeight);
    }
  }
  // The sink gets the coded picture with the stated size whether or not it was decoded, so the
  // limits on showing and recording do not thin out what the camera's owner receives.
  return cameraSink_ ? cameraSink_->OnVideoFrame(encoding, width, height, data, length, timestamp) : 0;
}

void CRtspMsgWnd::RecordFrame(const uint8_t* picture, int32_t size, int32_t width, int32_t height) {
  int written = -1;
  if (mpeg4_.Begun()) {
    bool key = false;
    if (!mpeg4_.Encode(picture, size, &key)) return;  // a frame that fails to encode is skipped
    written = avi_.WriteVideo(mpeg4_.Outbox().Data(), mpeg4_.Outbox().Length(), key, 0);
  } else {
    if (encoder_.Encode(picture, size, width, height, 85) != 0) return;
    // Each JPEG picture stands alone, so it is marked as a key frame; the MPEG-4 encoder says for
    // itself which frames are. The last argument is 0 because the writer keeps its own clock.
    written = avi_.WriteVideo(encoder_.Outbox().Data(), encoder_.Outbox().Length(), true, 0);
  }
  // A failed write ends the recording at once, so the file is closed with the frames it has.
  if (written != 0) StopRecord();
}

int CRtspMsgWnd::OnAudioFrame(int encoding, const unsigned char* data, int length, unsigned timestamp) {
  if (encoding != 2) {
    TK_LOG(kLogFailure, "invaid audio encode:%d", encoding);
    return -1;
  }
  if (length > kLargestAudio) {
    TK_LOG(kLogFailure, "invaid audio size,cbFrame=%d", length);
    return -1;
  }
  const int32_t decoded = CAdpcm::Decode(data, length, pcm_, sizeof pcm_);
  if (decoded <= 0) {
    TK_LOG(kLogFailure, "CAdpcm::Decode fail,ret=%d", decoded);
    return -1;
  }
  audioOut_->Write(pcm_, decoded);
  // The file takes the coded bytes as they came, while the loudspeaker and the sink get the
  // decoded ones.
  if (recording_) {
    const int videoEncoding = protocol_.Board().Video().encoding;
    if (videoEncoding == kVideoJpeg) {
      // An MJPG recording carries no sound; an MPEG-4 one takes it from its first frame on.
      if (mpeg4_.EncodedFrames() > 0) avi_.WriteAudio(data, length, 0);
    } else if (videoEncoding != kVideoH264) {
      TK_LOG(kLogFailure, "unsupport video encode,skip record audio");
    }
  }
  // The encoding changes from 2 to 1 on the way, to go with the decoded PCM.
  return cameraSink_ ? cameraSink_->OnAudioFrame(1, reinterpret_cast<const unsigned char*>(pcm_), decoded, timestamp)
                     : 0;
}

int CRtspMsgWnd::StartRecord(const RecordRequest* request) {
  const int encoding = protocol_.Board().Video().encoding;
  if (encoding == kVideoH264) return -1;
  if (encoding != kVideoJpeg) {
    TK_LOG(kLogFailure, "unsupport video encode");
    return -1;
  }
  if (recording_ || !request || !request->path) return -1;
  pacer_.SetFramesPerSecond(recordFps_);
  const auto size = protocol_.Board().VideoSize();
  if (mpeg4_.Open(0) && mpeg4_.Begin(512, 100, 25, size.first, size.second, 24, 0)) {
    TK_LOG(kLogNotice, "use mpeg4 encoder for record");
    // The fourcc is chosen before the file is opened, since the writer refuses to change it
    // afterwards.
    avi_.SetFourcc("MPG4");
  } else {
    TK_LOG(kLogNotice, "not install mpeg4 encoder,use mjpg record instead");
    avi_.SetFourcc("MJPG");
  }
  if (avi_.Open(request->path, size.first, size.second) != 0) {
    // RecordFrame picks its encoder by Begun(), so an encoder begun for a file that could not be
    // made is ended again.
    mpeg4_.End();
    return -1;
  }
  recording_ = true;
  if (HWND main = m_mainWnd.load()) PostMessageW(main, kMsgMainNotice, 14, 0);
  return 0;
}

int CRtspMsgWnd::StopRecord() {
  // Cleared first, so that a Disconnect arriving from here on does not stop the recording a second
  // time.
  recording_ = false;
  avi_.Close();
  mpeg4_.End();
  encoder_.Release();
  // A new limiter drops the pace of the ended recording. It does not know the chosen rate, which
  // is therefore set again.
  pacer_ = CFrameRateLimiter();
  pacer_.SetFramesPerSecond(recordFps_);
  if (HWND main = m_mainWnd.load()) PostMessageW(main, kMsgMainNotice, 14, 0);
  return 0;
}

// Saves the last decoded picture and does not wait for a new one. It shares encoder_ with the
// recording, which works because both run on the window's thread.
int CRtspMsgWnd::Snapshot(const char* path) {
  const int encoding = protocol_.Board().Video().encoding;
  if (encoding == kVideoH264) return -1;
  if (encoding != kVideoJpeg) {
    TK_LOG(kLogFailure, "unknown video encode");
    return -1;
  }
  const CLineBuffer& picture = decoder_.GetOutbox();
  const int32_t width = decoder_.Width(), height = decoder_.Height();
  // Three bytes for each pixel: 640 by 480 needs 921600. Another length, or none, means that there
  // is no whole picture to save.
  if (!path || picture.Length() != width * height * 3 || picture.Length() == 0) return -1;
  if (encoder_.Encode(picture.Data(), picture.Length(), width, height, 85) != 0) return -1;
  return WriteWholeFile(path, encoder_.Outbox().Data(), static_cast<size_t>(encoder_.Outbox().Length()));
}

int CRtspMsgWnd::SetOsd(const OsdSettings* settings) {
  if (!settings) return -1;
  osdEnabled_ = settings->enabled;
  // The text is the device name as the board has it at this moment; a name learned later needs
  // another call. The settings are kept so that OnCreate can apply them to a new window.
  osdText_ = protocol_.Board().DeviceName();
  osdTextColour_ = settings->textColour;
  osdBackground_ = settings->background;
  return render_.SetOsd(osdEnabled_, osdText_, osdTextColour_, osdBackground_);
}

}  // namespace tolvakit
