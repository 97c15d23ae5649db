#pragma once
// Replaydock: a playback server library for a host program. Remote clients log in (the host
// decides each login), list devices and a day's recordings (through the host's callbacks or,
// without them, from the "MediaRecord" folders of drives D: to Z:), and play or download
// ".264" and ".avi" recordings with seek and position. Protocol: PlaybackProtocol.h.
//
// Calling order: InitSocket, Init, the setters and SetConnectTimeout as wanted, Start; at the
// end Stop, Cleanup, DeInitSocket. Functions return PB_OK (0) or a PB_ERR_* status; a null,
// unknown or freed server handle gives PB_ERR_NULL.
//
// The functions are stdcall and exported under their decorated names on every target
// ("_Replaydock_Init@4", "_Replaydock_Start@8", ...); a host binds them with GetProcAddress
// (REPLAYDOCK_EXPORT_* below name them).
//
// The password travels in the clear, as the protocol's clients send it: serve trusted
// networks only.
#include "PlaybackProtocol.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* ReplaydockServer;  // an opaque ID, never an address

// 0 accepts the login. user and password are NUL-terminated copies (at most 32 characters)
// that are wiped after the call.
typedef int(__stdcall* ReplaydockAuthCallBack)(ReplaydockServer server, const char* user,
                                                 const char* password, void* userValue);
// Fills at most capacityBytes / sizeof(PlaybackDeviceEntry) entries and sets *count (0..512;
// another count ends the client's session without reply). The result is ignored.
typedef int(__stdcall* ReplaydockDevListQueryCallBack)(ReplaydockServer server,
                                                         PlaybackDeviceEntry* entries,
                                                         int capacityBytes, int* count,
                                                         void* userValue);
// Fills at most capacityBytes / sizeof(RecordFileEntry) entries for the query and sets *count
// (0..2048; another count is answered PB_ERR_BAD_ARG). Paths listed here may then be played
// by name. The result is ignored.
typedef int(__stdcall* ReplaydockRecQueryCallBack)(ReplaydockServer server,
                                                     const RecordQuery* query,
                                                     RecordFileEntry* entries, int capacityBytes,
                                                     int* count, void* userValue);

typedef int(__stdcall* ReplaydockInitFn)(ReplaydockServer* out);
typedef int(__stdcall* ReplaydockCleanupFn)(ReplaydockServer server);
typedef int(__stdcall* ReplaydockInitSocketFn)(void);
typedef int(__stdcall* ReplaydockDeInitSocketFn)(void);
typedef int(__stdcall* ReplaydockSetAuthCallBackFn)(ReplaydockServer server,
                                                     ReplaydockAuthCallBack callBack,
                                                     void* userValue);
typedef int(__stdcall* ReplaydockSetDevListQueryCallBackFn)(
    ReplaydockServer server, ReplaydockDevListQueryCallBack callBack, void* userValue);
typedef int(__stdcall* ReplaydockSetRecQueryCallBackFn)(ReplaydockServer server,
                                                         ReplaydockRecQueryCallBack callBack,
                                                         void* userValue);
typedef int(__stdcall* ReplaydockSetConnectTimeoutFn)(ReplaydockServer server, int value);
typedef int(__stdcall* ReplaydockStartFn)(ReplaydockServer server, int port);
typedef int(__stdcall* ReplaydockStopFn)(ReplaydockServer server);

// Export names, in the order of the typedefs above.
#define REPLAYDOCK_EXPORT_INIT "_Replaydock_Init@4"
#define REPLAYDOCK_EXPORT_CLEANUP "_Replaydock_Cleanup@4"
#define REPLAYDOCK_EXPORT_INIT_SOCKET "_Replaydock_InitSocket@0"
#define REPLAYDOCK_EXPORT_DEINIT_SOCKET "_Replaydock_DeInitSocket@0"
#define REPLAYDOCK_EXPORT_SET_AUTH "_Replaydock_SetAuthCallBack@12"
#define REPLAYDOCK_EXPORT_SET_DEVLIST "_Replaydock_SetDevListQueryCallBack@12"
#define REPLAYDOCK_EXPORT_SET_RECQUERY "_Replaydock_SetRecQueryCallBack@12"
#define REPLAYDOCK_EXPORT_SET_TIMEOUT "_Replaydock_SetConnectTimeout@8"
#define REPLAYDOCK_EXPORT_START "_Replaydock_Start@8"
#define REPLAYDOCK_EXPORT_STOP "_Replaydock_Stop@4"

#ifdef __cplusplus
}
#endif
