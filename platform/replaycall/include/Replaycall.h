#pragma once
// Replaycall: the playback client library of the NVRs. It logs in to an NVR's playback server,
// asks for its device and record lists, and plays or downloads recordings over the playback
// protocol (PlaybackProtocol.h). Playing draws a picture of each frame's state into the window
// it is given and paces the frames by their times; downloading hands on every byte of the
// stream.
//
// Every function returns 0 for success and a nonzero code for failure. Handles are IDs
// (0x10000 and up), never addresses; an unknown or closed handle gives RC_ERR_HANDLE.
// Callbacks are stdcall and come on the library's own threads: copy what they give and post
// it to the window that needs it. A callback's data lives only during the call. Once
// Replaycall_Close, _Logout or _Cleanup has returned RC_OK, no callback of what it ended runs
// or starts any more; RC_ERR_WAIT says one was still running when the wait ran out.
//
// Streams and replies that stop coming: a wait for more bytes of an open stream or of a reply
// lasts at most the read time-out (15 s); then the connection counts as broken.
#include <windows.h>

#include <stdint.h>

#include "PlaybackProtocol.h"

#ifdef REPLAYCALL_BUILD
#define RC_API extern "C"
#define RC_EXPORT_NAME(name)
#else
// Callers bind each function to its undecorated export name on both targets.
#define RC_API extern "C" __declspec(dllimport)
#define RC_EXPORT_NAME(name) __asm__(name)
#endif

enum ReplaycallResult : int {
  RC_OK = 0,
  RC_ERR_NOT_INIT = 0x50001,    // called before Replaycall_Init or after the last Cleanup
  RC_ERR_ARGUMENT = 0x50002,    // a needed pointer is missing, a text too long, a bad mode
  RC_ERR_HANDLE = 0x50003,      // unknown or closed handle
  RC_ERR_CONNECT = 0x50004,     // the server could not be reached or closed the connection
  RC_ERR_REFUSED = 0x50005,     // the server answered with an error status
  RC_ERR_STATE = 0x50006,       // the call does not fit the stream (e.g. a download's Play)
  RC_ERR_SNAPSHOT = 0x50007,    // no picture yet, or the file could not be written
  RC_ERR_THREAD = 0x50008,      // a thread of the library could not be started; nothing began
  // The handle is ended and no callback of it starts any more, but one was still running when
  // the wait for it ran out: keep whatever that callback uses (its user value) alive.
  RC_ERR_WAIT = 0x50009,
};

// States given to the state callback, of playbacks and downloads alike.
enum ReplaycallState : int {
  // The stream broke (reset, or closed in the middle of a record), sent nothing for the read
  // time-out, or held a record no stream may hold.
  RC_STATE_FAILED = 1,
  // Playback: the last frame was played. Download: the server closed the stream after a whole
  // record, so every byte it sent was handed on.
  RC_STATE_ENDED = 6,
};

// Open modes.
enum ReplaycallOpenMode : int {
  RC_OPEN_PLAY = 0,
  RC_OPEN_DOWNLOAD = 1,
};

// Lists: (login handle, entries, length in bytes, user). At most 64 whole entries per call, so
// a large list arrives in several calls; an error reply gives no call.
typedef int(__stdcall* ReplaycallListCallBack)(uint32_t login, const void* entries, uint32_t length, void* user);
// State of a playback: (play handle, RC_STATE_*, user).
typedef int(__stdcall* ReplaycallStateCallBack)(uint32_t handle, int state, void* user);
// Download: (download handle, bytes, length, user); a length of 0 ends the download. Its state
// callback, when set, gets RC_STATE_ENDED or RC_STATE_FAILED just before that end, on the same
// thread. Replaycall_Stop or _Close end a download without either.
typedef int(__stdcall* ReplaycallDownloadCallBack)(uint32_t handle, const void* data, uint32_t length, void* user);

RC_API int __stdcall Replaycall_Init(void) RC_EXPORT_NAME("Replaycall_Init");
// Ends every login and stream that is still open (RC_ERR_WAIT as for Replaycall_Close).
RC_API int __stdcall Replaycall_Cleanup(void) RC_EXPORT_NAME("Replaycall_Cleanup");

// Connects the control connection and logs in; *login receives the handle. reserved may be null.
RC_API int __stdcall Replaycall_Login(uint32_t* login, const char* address, unsigned short port, const char* user,
                                      const char* password, uint32_t* reserved) RC_EXPORT_NAME("Replaycall_Login");
// Ends the login and every stream it opened (RC_ERR_WAIT as for Replaycall_Close).
RC_API int __stdcall Replaycall_Logout(uint32_t login) RC_EXPORT_NAME("Replaycall_Logout");
// Connect time-out in seconds (1..60) of the streams this login opens.
RC_API int __stdcall Replaycall_SetConnectTimeout(uint32_t login, int seconds) RC_EXPORT_NAME("Replaycall_SetConnectTimeout");
RC_API int __stdcall Replaycall_SetDevListCallBack(uint32_t login, ReplaycallListCallBack callback, void* user)
    RC_EXPORT_NAME("Replaycall_SetDevListCallBack");
RC_API int __stdcall Replaycall_SetRecListCallBack(uint32_t login, ReplaycallListCallBack callback, void* user)
    RC_EXPORT_NAME("Replaycall_SetRecListCallBack");
RC_API int __stdcall Replaycall_GetDevList(uint32_t login) RC_EXPORT_NAME("Replaycall_GetDevList");
RC_API int __stdcall Replaycall_Query(uint32_t login, const RecordQuery* query) RC_EXPORT_NAME("Replaycall_Query");

// Opens a stream by file path (at most 127 bytes). Play mode draws into window; download mode
// needs none. *handle receives the stream's handle once the server accepted it.
RC_API int __stdcall Replaycall_OpenByName(uint32_t* handle, uint32_t login, int mode, HWND window, const char* path,
                                           int pathLength) RC_EXPORT_NAME("Replaycall_OpenByName");
RC_API int __stdcall Replaycall_OpenByTime(uint32_t* handle, uint32_t login, int mode, HWND window,
                                           const RecordQuery* query) RC_EXPORT_NAME("Replaycall_OpenByTime");
RC_API int __stdcall Replaycall_SetStateCallBack(uint32_t handle, ReplaycallStateCallBack callback, void* user)
    RC_EXPORT_NAME("Replaycall_SetStateCallBack");
// A download's bytes start to flow once its callback is set (RC_ERR_THREAD: they cannot).
RC_API int __stdcall Replaycall_SetDownLoadCallBack(uint32_t handle, ReplaycallDownloadCallBack callback, void* user)
    RC_EXPORT_NAME("Replaycall_SetDownLoadCallBack");
// Starts a playback, or resumes one paused by Replaycall_OneByOne (RC_ERR_THREAD: it cannot
// start).
RC_API int __stdcall Replaycall_Play(uint32_t handle) RC_EXPORT_NAME("Replaycall_Play");
// Stops reading the stream; the picture stays.
RC_API int __stdcall Replaycall_Stop(uint32_t handle) RC_EXPORT_NAME("Replaycall_Stop");
// Ends the stream and frees the handle. RC_OK: its thread calls nothing any more; RC_ERR_WAIT:
// it was still inside a callback after 3 s (the handle is freed all the same).
RC_API int __stdcall Replaycall_Close(uint32_t handle) RC_EXPORT_NAME("Replaycall_Close");
// Rate code c: c > 0 plays (c + 1) / 2 times as fast (3, 7, 15 give 2, 4, 8 times); 0 and -1
// play at the frames' own pace; c < -1 plays 2 / (|c| + 1) times as fast.
RC_API int __stdcall Replaycall_SetRate(uint32_t handle, int code) RC_EXPORT_NAME("Replaycall_SetRate");
// Pauses and shows one more frame (RC_ERR_THREAD as for Replaycall_Play).
RC_API int __stdcall Replaycall_OneByOne(uint32_t handle) RC_EXPORT_NAME("Replaycall_OneByOne");
// Writes the picture shown as a 24-bit BMP file (UTF-8 path).
RC_API int __stdcall Replaycall_SnapBMP(uint32_t handle, const char* path) RC_EXPORT_NAME("Replaycall_SnapBMP");
// mute 1: audio frames are dropped; 0: they are played. Playbacks start muted.
RC_API int __stdcall Replaycall_SetMute(uint32_t handle, int channel, int mute) RC_EXPORT_NAME("Replaycall_SetMute");
// Asks the server to move the stream to a percent of its length (clamped to 0..99).
RC_API int __stdcall Replaycall_SetPlayPos(uint32_t handle, int percent) RC_EXPORT_NAME("Replaycall_SetPlayPos");

// For tests: the journal of calls (passwords masked), one call a line with "=result".
// Returns the full length; copies at most size - 1 bytes and a terminating zero.
RC_API int __stdcall Replaycall_TestReadJournal(char* buffer, int size) RC_EXPORT_NAME("Replaycall_TestReadJournal");
RC_API void __stdcall Replaycall_TestClearJournal(void) RC_EXPORT_NAME("Replaycall_TestClearJournal");
// For tests: a playback's frame counts so far (video shown, audio played, audio dropped).
RC_API int __stdcall Replaycall_TestFrameCounts(uint32_t handle, int* video, int* audioPlayed, int* audioDropped)
    RC_EXPORT_NAME("Replaycall_TestFrameCounts");
