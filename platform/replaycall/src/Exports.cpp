// The library's functions: each one is journaled with its arguments (never a password) and
// finds the login or stream its handle names.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ControlSession.h"
#include "IdTable.h"
#include "Replaycall.h"
#include "StreamSession.h"
#include "journal/CallJournal.h"
#include "net/SocketSteps.h"

using replaycall::ControlSession;
using replaycall::StreamSession;
using wvjournal::Call;
using wvjournal::Secret;
using wvjournal::Text;

namespace {

// The lock covers users and winsock only; the two tables are used without it being held. users
// counts the Replaycall_Init calls not yet matched by Replaycall_Cleanup, and winsock remembers
// whether there is a WSACleanup to make.
struct Library {
  std::mutex lock;
  int users = 0;
  bool winsock = false;
  wv::IdTable<ControlSession> logins;
  wv::IdTable<StreamSession> streams;
};

// A function-local static is built once even when several threads make the first call together.
Library& TheLibrary() {
  // Never destroyed: a thread let go at Close may still run while the process ends.
  static Library* library = new Library;
  return *library;
}

// Open and Replaycall_Login ask this because they create something new. Calls on an existing
// handle rely on the table lookup instead.
bool Started() {
  std::lock_guard<std::mutex> hold(TheLibrary().lock);
  return TheLibrary().users > 0;
}


// Keeps the first failure of several ends.
void Worst(int* result, int end) {
  // The end's code is an argument, so the Close or End has already run when this is reached. With
  // RC_OK, RC_ERR_WAIT, RC_OK the total is RC_ERR_WAIT and all three sessions were still ended.
  if (*result == RC_OK) *result = end;
}

// The shared pointer keeps the session alive while act runs, even if another thread removes the
// handle in the meantime.
int StreamCall(uint32_t handle, const std::function<int(StreamSession&)>& act) {
  std::shared_ptr<StreamSession> stream = TheLibrary().streams.Find(handle);
  return stream ? act(*stream) : RC_ERR_HANDLE;
}

// Shared by the two open calls, whose journal entry it finishes through call on every path. The
// stream enters the table before it connects because its constructor needs the new id, but the
// caller receives the handle only once the server has accepted, so *handle stays 0 after any later
// failure.
int Open(Call& call, uint32_t* handle, uint32_t login, int mode, HWND window, uint32_t openMode, const void* payload,
         uint32_t length) {
  if (!Started()) return call.Done(RC_ERR_NOT_INIT);
  if (!handle || (mode != RC_OPEN_PLAY && mode != RC_OPEN_DOWNLOAD)) return call.Done(RC_ERR_ARGUMENT);
  *handle = 0;
  // The login only lends its server address and connect timeout; the stream makes a connection of
  // its own.
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(login);
  if (!session) return call.Done(RC_ERR_HANDLE);
  std::shared_ptr<StreamSession> stream;
  const uint32_t id = TheLibrary().streams.Add([&](uint32_t newId) {
    // A download gets no window even when the caller passed one.
    stream = std::make_shared<StreamSession>(newId, login, mode, mode == RC_OPEN_PLAY ? window : nullptr);
    return stream;
  });
  if (!id) return call.Done(RC_ERR_ARGUMENT);
  const int result = stream->Open(session->Peer(), session->ConnectTimeoutMs(), openMode, payload, length);
  // The entry leaves the table first, so no other call can pick up the failed stream while it is
  // being closed. The result of Close is dropped because the open's own failure is what the caller
  // needs.
  if (result != RC_OK) {
    TheLibrary().streams.Remove(id);
    stream->Close();
    return call.Done(result);
  }
  *handle = id;
  return call.Done(RC_OK);
}

}  // namespace

RC_API int __stdcall Replaycall_Init(void) {
  Call call("Replaycall_Init");
  std::lock_guard<std::mutex> hold(TheLibrary().lock);
  // Only the first of several calls starts Winsock. Its outcome is kept so that cleanup calls
  // WSACleanup only for a start that succeeded.
  if (TheLibrary().users++ == 0) {
    WSADATA data;
    TheLibrary().winsock = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  return call.Done(RC_OK);
}

RC_API int __stdcall Replaycall_Cleanup(void) {
  Call call("Replaycall_Cleanup");
  {
    std::lock_guard<std::mutex> hold(TheLibrary().lock);
    if (TheLibrary().users == 0) return call.Done(RC_ERR_NOT_INIT);
    // After two calls of Replaycall_Init the first cleanup takes users from 2 to 1 and returns
    // here; the second one does the real work below.
    if (--TheLibrary().users > 0) return call.Done(RC_OK);
  }
  int result = RC_OK;
  // The lock has been let go by now. Ending a session can wait for a thread that is inside a
  // caller's callback, and a callback that opens or logs in needs this same lock in Started.
  // Streams end before the logins they belong to, as in Replaycall_Logout.
  for (const std::shared_ptr<StreamSession>& stream : TheLibrary().streams.TakeAll()) Worst(&result, stream->Close());
  for (const std::shared_ptr<ControlSession>& login : TheLibrary().logins.TakeAll()) Worst(&result, login->End());
  std::lock_guard<std::mutex> hold(TheLibrary().lock);
  // Winsock goes last, after every stream and login taken from the tables has been told to end.
  if (TheLibrary().winsock) WSACleanup();
  TheLibrary().winsock = false;
  return call.Done(result);
}

RC_API int __stdcall Replaycall_Login(uint32_t* login, const char* address, unsigned short port, const char* user,
                                      const char* password, uint32_t* reserved) {
  // Secret is built without the password, so the journal entry shows that there was one but never
  // receives its text.
  Call call("Replaycall_Login", Text{address}, static_cast<unsigned>(port), Text{user}, Secret{});
  (void)reserved;
  if (!Started()) return call.Done(RC_ERR_NOT_INIT);
  if (!login || !address || !user || !password) return call.Done(RC_ERR_ARGUMENT);
  *login = 0;
  sockaddr_in peer{};
  // The address and port are checked before an entry is added, so a bad one leaves nothing in the
  // table to undo.
  if (!wvnet::ToSocketAddress(address, port, &peer) || port == 0) return call.Done(RC_ERR_ARGUMENT);
  std::shared_ptr<ControlSession> session;
  const uint32_t id = TheLibrary().logins.Add([&](uint32_t newId) {
    session = std::make_shared<ControlSession>(newId);
    return session;
  });
  if (!id) return call.Done(RC_ERR_ARGUMENT);
  // As in Open, the session is in the table before it connects, and its id reaches the caller only
  // after RC_OK.
  const int result = session->Login(peer, user, password);
  if (result != RC_OK) {
    TheLibrary().logins.Remove(id);
    session->End();
    return call.Done(result);
  }
  *login = id;
  return call.Done(RC_OK);
}

RC_API int __stdcall Replaycall_Logout(uint32_t login) {
  Call call("Replaycall_Logout", login);
  // Removing the login first makes a later open or seek with this handle fail at its lookup while
  // the streams are being closed.
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Remove(login);
  if (!session) return call.Done(RC_ERR_HANDLE);
  // The login's streams end with it; their handles stay known until closed, and fail.
  int result = RC_OK;
  for (const std::shared_ptr<StreamSession>& stream : TheLibrary().streams.Snapshot()) {
    // Streams of other logins are left running. A stream that fails to end in time does not keep
    // the rest from being closed.
    if (stream->Login() == login) Worst(&result, stream->Close());
  }
  Worst(&result, session->End());
  return call.Done(result);
}

RC_API int __stdcall Replaycall_SetConnectTimeout(uint32_t login, int seconds) {
  Call call("Replaycall_SetConnectTimeout", login, seconds);
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(login);
  if (!session) return call.Done(RC_ERR_HANDLE);
  // The session stores milliseconds, so 60 becomes 60000. The login is already connected when its
  // handle is known, so the new value serves the streams opened afterwards.
  if (seconds < 1 || seconds > 60) return call.Done(RC_ERR_ARGUMENT);
  session->SetConnectTimeout(seconds);
  return call.Done(RC_OK);
}

RC_API int __stdcall Replaycall_SetDevListCallBack(uint32_t login, ReplaycallListCallBack callback, void* user) {
  Call call("Replaycall_SetDevListCallBack", login, reinterpret_cast<void*>(callback), user);
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(login);
  if (!session) return call.Done(RC_ERR_HANDLE);
  session->SetDeviceListCallback(callback, user);
  return call.Done(RC_OK);
}

RC_API int __stdcall Replaycall_SetRecListCallBack(uint32_t login, ReplaycallListCallBack callback, void* user) {
  Call call("Replaycall_SetRecListCallBack", login, reinterpret_cast<void*>(callback), user);
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(login);
  if (!session) return call.Done(RC_ERR_HANDLE);
  session->SetRecordListCallback(callback, user);
  return call.Done(RC_OK);
}

RC_API int __stdcall Replaycall_GetDevList(uint32_t login) {
  Call call("Replaycall_GetDevList", login);
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(login);
  // The result speaks for the request only; the entries go to the device list callback.
  return call.Done(session ? session->RequestDeviceList() : RC_ERR_HANDLE);
}

RC_API int __stdcall Replaycall_Query(uint32_t login, const RecordQuery* query) {
  // A null query is journaled with a size of 0, so nothing is read through the pointer before the
  // check below.
  Call call("Replaycall_Query", login,
            wvjournal::Bytes{query, query ? sizeof *query : 0});
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(login);
  if (!session) return call.Done(RC_ERR_HANDLE);
  if (!query) return call.Done(RC_ERR_ARGUMENT);
  return call.Done(session->Query(*query));
}

RC_API int __stdcall Replaycall_OpenByName(uint32_t* handle, uint32_t login, int mode, HWND window, const char* path,
                                           int pathLength) {
  Call call("Replaycall_OpenByName", login, mode, reinterpret_cast<void*>(window), Text{path}, pathLength);
  // These checks come before the one in Open for a started library, so a bad path gives
  // RC_ERR_ARGUMENT even before Replaycall_Init.
  if (!path || pathLength <= 0) return call.Done(RC_ERR_ARGUMENT);
  // The length the caller gives is trusted only as far as the text goes.
  const size_t length = strnlen(path, static_cast<size_t>(pathLength));
  if (length == 0 || length > PB_PATH_MAX) return call.Done(RC_ERR_ARGUMENT);
  return Open(call, handle, login, mode, window, PB_OPEN_BY_NAME, path, static_cast<uint32_t>(length));
}

RC_API int __stdcall Replaycall_OpenByTime(uint32_t* handle, uint32_t login, int mode, HWND window,
                                           const RecordQuery* query) {
  Call call("Replaycall_OpenByTime", login, mode, reinterpret_cast<void*>(window),
            wvjournal::Bytes{query, query ? sizeof *query : 0});
  if (!query) return call.Done(RC_ERR_ARGUMENT);
  // The query structure itself is the payload, byte for byte.
  return Open(call, handle, login, mode, window, PB_OPEN_BY_TIME, query, sizeof *query);
}

RC_API int __stdcall Replaycall_SetStateCallBack(uint32_t handle, ReplaycallStateCallBack callback, void* user) {
  Call call("Replaycall_SetStateCallBack", handle, reinterpret_cast<void*>(callback), user);
  return call.Done(StreamCall(handle, [&](StreamSession& stream) {
    stream.SetStateCallback(callback, user);
    return RC_OK;
  }));
}

RC_API int __stdcall Replaycall_SetDownLoadCallBack(uint32_t handle, ReplaycallDownloadCallBack callback, void* user) {
  Call call("Replaycall_SetDownLoadCallBack", handle, reinterpret_cast<void*>(callback), user);
  // Setting the callback is also what starts the download. A stream opened for play answers
  // RC_ERR_STATE.
  return call.Done(StreamCall(handle, [&](StreamSession& stream) { return stream.SetDownloadCallback(callback, user); }));
}

RC_API int __stdcall Replaycall_Play(uint32_t handle) {
  Call call("Replaycall_Play", handle);
  return call.Done(StreamCall(handle, [](StreamSession& stream) { return stream.Play(); }));
}

RC_API int __stdcall Replaycall_Stop(uint32_t handle) {
  Call call("Replaycall_Stop", handle);
  // The handle stays in the table and still has to be closed. A stopped stream cannot be started
  // again: Replaycall_Play then returns RC_ERR_STATE.
  return call.Done(StreamCall(handle, [](StreamSession& stream) {
    stream.Stop();
    return RC_OK;
  }));
}

RC_API int __stdcall Replaycall_Close(uint32_t handle) {
  Call call("Replaycall_Close", handle);
  // Taking the entry out first means that of two closes of one handle only one reaches the stream;
  // the other gets RC_ERR_HANDLE.
  std::shared_ptr<StreamSession> stream = TheLibrary().streams.Remove(handle);
  if (!stream) return call.Done(RC_ERR_HANDLE);
  return call.Done(stream->Close());
}

RC_API int __stdcall Replaycall_SetRate(uint32_t handle, int code) {
  Call call("Replaycall_SetRate", handle, code);
  // Every code is accepted and turned into a fraction: 3 gives 4/2, twice the speed, and -3 gives
  // 2/4, half of it.
  return call.Done(StreamCall(handle, [code](StreamSession& stream) {
    stream.SetRate(code);
    return RC_OK;
  }));
}

RC_API int __stdcall Replaycall_OneByOne(uint32_t handle) {
  Call call("Replaycall_OneByOne", handle);
  return call.Done(StreamCall(handle, [](StreamSession& stream) { return stream.StepOneFrame(); }));
}

RC_API int __stdcall Replaycall_SnapBMP(uint32_t handle, const char* path) {
  Call call("Replaycall_SnapBMP", handle, Text{path});
  if (!path || !*path) return call.Done(RC_ERR_ARGUMENT);
  return call.Done(StreamCall(handle, [path](StreamSession& stream) { return stream.Snapshot(path); }));
}

RC_API int __stdcall Replaycall_SetMute(uint32_t handle, int channel, int mute) {
  Call call("Replaycall_SetMute", handle, channel, mute);
  // Any nonzero value mutes, and the setting holds for the whole stream.
  return call.Done(StreamCall(handle, [mute](StreamSession& stream) {
    stream.SetMute(mute != 0);
    return RC_OK;
  }));
}

RC_API int __stdcall Replaycall_SetPlayPos(uint32_t handle, int percent) {
  Call call("Replaycall_SetPlayPos", handle, percent);
  std::shared_ptr<StreamSession> stream = TheLibrary().streams.Find(handle);
  if (!stream) return call.Done(RC_ERR_HANDLE);
  // A seek travels over the login's control connection, so a stream whose login has ended can no
  // longer be moved.
  std::shared_ptr<ControlSession> session = TheLibrary().logins.Find(stream->Login());
  if (!session) return call.Done(RC_ERR_HANDLE);
  // The position is held to 0 through 99: -5 becomes 0 and 150 becomes 99.
  const uint32_t clamped = static_cast<uint32_t>(std::min(99, std::max(0, percent)));
  const int result = session->Seek(stream->StreamId(), clamped);
  // The next frame may carry a quite different time, so the pace starts anew there instead of
  // being measured from the old position.
  if (result == RC_OK) stream->Repace();
  return call.Done(result);
}

// Returns the full length of the text without its terminator, whatever was copied. With 100
// characters and a size of 11, the buffer gets 10 and a terminator and the result is 100; a null
// buffer just asks for the length.
RC_API int __stdcall Replaycall_TestReadJournal(char* buffer, int size) {
  const std::string text = wvjournal::CallJournal::Instance().Text();
  if (buffer && size > 0) {
    const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<int>(text.size());
}

RC_API void __stdcall Replaycall_TestClearJournal(void) { wvjournal::CallJournal::Instance().Clear(); }

// Makes no journal entry, so polling the counts does not change the journal. Null output pointers
// are skipped.
RC_API int __stdcall Replaycall_TestFrameCounts(uint32_t handle, int* video, int* audioPlayed, int* audioDropped) {
  return StreamCall(handle, [&](StreamSession& stream) {
    stream.Counts(video, audioPlayed, audioDropped);
    return RC_OK;
  });
}
