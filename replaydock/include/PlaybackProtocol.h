#pragma once
// The playback protocol on TCP and the ".264" record layout, for both ends of the wire: the
// playback server (Replaydock) and its clients include this one header.
//
// All integers are little-endian, as on every target of the suite; the records are plain
// fixed-width layouts whose sizes are checked below, the same on 32- and 64-bit builds.
//
// A session, client side:
//   1. Connect, send a preamble of any text that ends with "\r\n\r\n", then the header
//      {PB_CMD_LOGIN, 0, 0, 0, 64} and PlaybackLoginPayload, all in one send (the server takes
//      the preamble, header and payload from the first read of at most 4096 bytes). Read the
//      20-byte reply; a non-zero status ends the connection.
//   2. On the same connection send device-list, record-query, seek and position requests; a
//      request that has a reply is answered before the next one is read. Send a request at
//      least every 10 seconds (any unused command with no payload keeps the session), or the
//      server ends the session.
//   3. Each stream takes a new connection from the same address while the session is open:
//      preamble, PB_CMD_PLAY or PB_CMD_DOWNLOAD, the 20-byte reply whose +12 is the stream id,
//      then a StreamFileHeader and frames (StreamFrameHeader + payload) until the server closes.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Commands (PlaybackPacketHeader.command).
enum {
  PB_CMD_LOGIN = 1,        // first request of the control connection, payload 64 bytes
  PB_CMD_DEVICE_LIST = 3,  // control; reply: header, then count x PlaybackDeviceEntry
  PB_CMD_RECORD_QUERY = 4, // control; payload RecordQuery; reply: header, count x RecordFileEntry
  PB_CMD_PLAY = 5,         // first request of a stream connection
  PB_CMD_DOWNLOAD = 8,     // first request of a stream connection
  PB_CMD_SEEK = 9,         // control; argument = percent 0..99, argument2 = stream id; no reply
  PB_CMD_GET_POS = 16      // control; argument2 = stream id; reply argument2 = position percent
};

// Open modes of PB_CMD_PLAY and PB_CMD_DOWNLOAD (PlaybackPacketHeader.argument).
enum {
  PB_OPEN_BY_NAME = 0,  // payload: the file path, 1 to 127 bytes, no NUL inside
  PB_OPEN_BY_TIME = 1   // payload: RecordQuery
};

// Reply statuses; the server's exported functions return the same codes.
enum {
  PB_OK = 0,
  PB_ERR_NO_CONTROL_SLOT = 0x10001,
  PB_ERR_STATE = 0x10002,
  PB_ERR_NULL = 0x10003,
  PB_ERR_BAD_ARG = 0x10004,
  PB_ERR_NULL_REQUEST = 0x10005,
  PB_ERR_NO_MEMORY = 0x10008,
  PB_ERR_THREAD = 0x10009,
  PB_ERR_STREAM_CLOSED = 0x10010,
  PB_ERR_NO_STREAM_SLOT = 0x10011,
  PB_ERR_LOGIN_REFUSED = 0x10012
};

// Limits of the protocol.
enum {
  PB_FIRST_READ_MAX = 4096,       // preamble, first header and its payload arrive within this
  PB_FIRST_PAYLOAD_MAX = 127,     // a longer first payload closes the connection
  PB_PATH_MAX = 127,              // play or download by name
  PB_CONTROL_PAYLOAD_LIMIT = 1400,// a control payload this long or longer ends the session
  PB_DEVICE_ENTRIES_MAX = 512,    // a host's device list may hold at most this many
  PB_RECORD_ENTRIES_MAX = 2048,   // a host's record list may hold at most this many
  PB_STREAM_IDS = 1024,           // stream ids run from 0 to PB_STREAM_IDS - 1
  PB_SESSION_IDLE_MS = 10000      // a control session without a request for this long ends
};

// In front of every request and reply.
typedef struct PlaybackPacketHeader {
  uint32_t command;
  uint32_t reserved;   // echoed where a reply copies the request
  uint32_t argument;   // requests: argument; replies: status (PB_OK = success)
  uint32_t argument2;  // stream id (seek, position, play and download replies); position reply
  uint32_t length;     // payload bytes that follow
} PlaybackPacketHeader;

// Payload of PB_CMD_LOGIN: each field NUL-padded; a 32-byte text fills its field, unterminated.
typedef struct PlaybackLoginPayload {
  char user[32];
  char password[32];
} PlaybackLoginPayload;

// One device of a PB_CMD_DEVICE_LIST reply. The name is "<address>:<port>-C<channel>".
typedef struct PlaybackDeviceEntry {
  uint32_t reserved;  // 0
  char name[32];      // NUL-terminated
} PlaybackDeviceEntry;

// Record types of RecordQuery.recordType and RecordFileEntry.recordType.
enum {
  PB_RECORD_ALL = 0,  // queries only
  PB_RECORD_NORMAL = 1,
  PB_RECORD_ALARM = 2,
  PB_RECORD_OTHER = 3
};

// Payload of PB_CMD_RECORD_QUERY and of a play or download by time.
typedef struct RecordQuery {
  int32_t deviceIndex;  // carried, not used by the server
  char deviceName[32];  // as in PlaybackDeviceEntry
  int32_t recordType;   // PB_RECORD_*
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t windowStart;  // seconds after midnight
  int32_t windowEnd;    // seconds after midnight
} RecordQuery;

// A local calendar time: year, month, day, hour, minute, second.
typedef struct RecordTime {
  uint32_t year;
  uint32_t month;
  uint32_t day;
  uint32_t hour;
  uint32_t minute;
  uint32_t second;
} RecordTime;

// One file of a PB_CMD_RECORD_QUERY reply.
typedef struct RecordFileEntry {
  uint32_t reserved;    // 0
  uint32_t recordType;  // PB_RECORD_NORMAL, _ALARM or _OTHER
  uint32_t size;        // file size in bytes, low 32 bits
  RecordTime created;   // local time
  RecordTime written;   // local time of the last write
  char path[128];       // full path, NUL-terminated
} RecordFileEntry;

// ".264" record files: a StreamFileHeader, frames (StreamFrameHeader + payload), and, in the
// last 200016 bytes, a FrameIndexTrailer followed by PB_INDEX_ENTRIES FrameIndexEntry records
// (the list ends at the first entry whose offset is 0). A stream on the wire has the same form:
// one StreamFileHeader, then frames. Magics are the four characters in file order.
#define PB_MAGIC_FILE "HXVS"
#define PB_MAGIC_VIDEO "HXVF"
#define PB_MAGIC_AUDIO "HXAF"
#define PB_MAGIC_INDEX "HXFI"

enum {
  PB_INDEX_ENTRIES = 25000,
  PB_INDEX_BYTES = 200000,       // PB_INDEX_ENTRIES x 8
  PB_TRAILER_BYTES = 200016,     // FrameIndexTrailer + index
  PB_FRAME_PAYLOAD_MAX = 1843200,// a frame longer than this ends a file
  PB_AUDIO_G711 = 0,             // StreamFileHeader.flag of a stream made from an ".avi"
  PB_AUDIO_G726 = 1,
  PB_FRAME_KEY = 1               // StreamFrameHeader.flag of a key frame from an ".avi"
};

typedef struct StreamFileHeader {
  char magic[4];  // "HXVS"
  uint32_t width;
  uint32_t height;
  uint32_t flag;  // streams from ".avi" files: PB_AUDIO_G726 or PB_AUDIO_G711
} StreamFileHeader;

typedef struct StreamFrameHeader {
  char magic[4];     // "HXVF" video, "HXAF" audio; other magics pass unchanged
  uint32_t length;   // payload bytes that follow
  uint32_t timeMs;
  uint32_t flag;
} StreamFrameHeader;

typedef struct FrameIndexTrailer {
  char magic[4];  // "HXFI"
  uint32_t unused1;
  uint32_t durationMs;
  uint32_t unused2;
} FrameIndexTrailer;

typedef struct FrameIndexEntry {
  uint32_t offset;  // file offset of a frame header; 0 ends the list
  uint32_t timeMs;
} FrameIndexEntry;

// Audio frames of streams made from ".avi" files begin with these four bytes, N being
// PB_AUDIO_PREFIX_G726 or PB_AUDIO_PREFIX_G711; the frame length counts them.
//   0x00, 0x01, N, 0x00
enum { PB_AUDIO_PREFIX_BYTES = 4, PB_AUDIO_PREFIX_G726 = 20, PB_AUDIO_PREFIX_G711 = 80 };

#ifdef __cplusplus
}

static_assert(sizeof(PlaybackPacketHeader) == 20, "wire layout");
static_assert(sizeof(PlaybackLoginPayload) == 64, "wire layout");
static_assert(sizeof(PlaybackDeviceEntry) == 36, "wire layout");
static_assert(sizeof(RecordQuery) == 60, "wire layout");
static_assert(sizeof(RecordTime) == 24, "wire layout");
static_assert(sizeof(RecordFileEntry) == 188, "wire layout");
static_assert(sizeof(StreamFileHeader) == 16, "file layout");
static_assert(sizeof(StreamFrameHeader) == 16, "file layout");
static_assert(sizeof(FrameIndexTrailer) == 16, "file layout");
static_assert(sizeof(FrameIndexEntry) == 8, "file layout");
static_assert(PB_INDEX_BYTES == PB_INDEX_ENTRIES * sizeof(FrameIndexEntry), "index size");
static_assert(PB_TRAILER_BYTES == PB_INDEX_BYTES + sizeof(FrameIndexTrailer), "trailer size");
#endif
