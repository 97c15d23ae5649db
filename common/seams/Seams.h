#pragma once
// Test seams of the whole suite.
//
// A library does a few things that a headless test on loopback cannot allow (blocking message
// boxes, LAN broadcasts, real sound cards, ...). Each such point asks this file whether a seam
// is switched on. Seams are off unless the process environment sets them; the environment is
// read here and nowhere else.
//
//   WARDVUE_SEAM_MSGBOX_LOG   path of a file: message boxes (the libraries' and the window
//                             layer's) append their text there (one line each) instead of
//                             showing a window.
//   WARDVUE_SEAM_MSGBOX_ANSWERS
//                             answers for the next message boxes, in order, separated by ",":
//                             a number (IDYES is 6) or one of ok, cancel, abort, retry, ignore,
//                             yes, no, default. Each box takes the first answer and leaves the
//                             rest in the variable; once they are used up, boxes take their
//                             default button. With this or the log set, no message box shows
//                             a window.
//   WARDVUE_SEAM_FILE_DIALOG  the window layer's file dialogs (and the record player's folder
//                             choosers) show no window: each takes the
//                             next path of this list (separated by "|") as the user's choice
//                             and leaves the rest in the variable; an entry "cancel", or none
//                             left, cancels the dialog.
//   WARDVUE_SEAM_RELAY_LIVE_LOOPBACK
//                             any value: the relay client's live-stream receiver binds 127.0.0.1
//                             at the port the relay server names and joins no multicast group,
//                             so tests feed it plain datagrams sent to 127.0.0.1.
//   WARDVUE_SEAM_PLAYBACK_LOOPBACK
//                             any value: the playback server listens on 127.0.0.1 only instead
//                             of on every local address, so a demo or a test of it on one
//                             machine serves no other.
//   WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS
//                             milliseconds the relay client's tunnel listener pauses after each
//                             accepted connection (its own default when unset), so tests that
//                             open several local connections need not wait a second for each.
//   WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR
//                             a whole number N >= 1: the B-series module runs its protocol
//                             intervals N times faster (one of its "seconds" lasts 1000/N ms):
//                             keepalive spacing, alarm debounce, reconnect pacing; waits for a
//                             camera's answer shrink too, but not below one second. Read once,
//                             when the module first needs it.
//   WARDVUE_SEAM_FAKE_WAVE_DIR
//                             path of a folder: the B-series module's talk and listen audio
//                             uses a fake wave device instead of the sound card. Played PCM is
//                             appended to "played.pcm" there; capture reads "capture.pcm" there
//                             (then delivers nothing more); a file "no-output" there makes the
//                             sound output fail to open.
//   WARDVUE_SEAM_SEARCH_DESTINATION
//                             "127.x.y.z:port": the LAN searches send their probes and network
//                             settings there instead of to the LAN: the B-series module instead
//                             of broadcasting to 255.255.255.255:10000, the C-series module
//                             instead of 255.255.255.255:9002, Scoutkit instead of
//                             multicasting to its group. A value that is not a loopback address
//                             with a port makes the searches send nothing at all.
//   WARDVUE_SEAM_RECORD_MIN_FREE_MIB
//                             a whole number of MiB: recordings refuse to start, and stop, when
//                             the recording folder's disk has this much free space or less (the
//                             recorder's own limit when unset), so tests need not fill a disk.
//   WARDVUE_SEAM_RECORD_SPACE_CHECK_MS
//                             milliseconds between the free-space checks of a running recording
//                             (the recorder's own interval when unset).
//   WARDVUE_SEAM_RECORD_FILE_LIMIT_BYTES
//                             a whole number of bytes: a recording file grows to at most this
//                             much (never beyond the AVI writer's own 2 GiB limit) before the
//                             recording goes on in a new file, so tests need not write 2 GiB.
//   WARDVUE_SEAM_REPLAYCALL_READ_TIMEOUT_MS
//                             milliseconds from 100 to 600000: how long the playback client
//                             library waits for more bytes of an open stream or of a reply
//                             before it takes the connection for broken (its own default when
//                             unset), so tests of a stalled NVR need not wait that long.
//   WARDVUE_SEAM_RECORD_WRITE_HOLD
//                             path of a file: while that file exists, each write of a
//                             recording's chunk waits (for at most ten minutes), as on a disk
//                             that has stalled, so tests can stop a recording whose thread is
//                             held in a write.
//   WARDVUE_SEAM_DIRECTDRAW_BLIT
//                             "1" or "0": the DirectDraw capability probe of the L- and
//                             C-series modules answers yes (the driver has FOURCC and
//                             stretching blits) or no without asking the display driver, which
//                             under Wine answers differently from a real card. Any other value
//                             or unset: the driver is asked.
//   WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR
//                             a whole number N >= 1: the main client's own intervals (the lock
//                             minutes, the alarm hold, the alarm-log delay, the wait after a
//                             failed login) last N times less, so tests need not wait minutes.
//                             Read once, when the client first needs it.
//   WARDVUE_SEAM_VXSDK_JOURNAL
//                             path of a file: VXSDK appends each finished call's journal line
//                             there, so a test can read the calls of a program it started as
//                             a process of its own.
//   WARDVUE_SEAM_VXSDK_OPEN_HOLD
//                             path of a file: VXSDK's playback of a record file waits, before it
//                             reads the file, for as long as that file exists (at most ten
//                             minutes), as a file on a stalled disk or share holds it up, so
//                             tests can close a player while an open hangs.
//   WARDVUE_SEAM_SOUND_LOG: see SoundSeam.h.
//   WARDVUE_SEAM_FREE_SPACE_MIB
//                             the free space the main client's storage checks see, per folder:
//                             entries "<folder>=<MiB>" separated by "|"; the longest folder that
//                             begins the measured path (any case) answers, "unknown" as its
//                             value makes the space unmeasurable. Paths no entry covers are
//                             measured for real.
//   WARDVUE_SEAM_PLAYBACK_FAILING_SETUP
//                             a whole number N >= 1: the playback server's N-th session or
//                             stream (counted from 1, as each takes its slot) meets an
//                             allocation failure right after taking its slot, so tests can show
//                             that the server refuses that one and goes on serving.
//   WARDVUE_SEAM_THREAD_START_FAIL
//                             "N" or "<name>:N" (N a whole number >= 1): the N-th thread start
//                             from now (of any thread, or only of threads started under that
//                             name) fails as if the system had refused it. The starts left are
//                             counted down in the variable itself, which every module of the
//                             process shares; it is cleared once it has made one start fail.
//                             Counts only starts through wvthread::StartThread.
//   WARDVUE_SEAM_THREAD_LOG   path of a file: a thread that has not ended within its owner's
//                             bound is reported there too (one line each), besides the
//                             debugger output, so tests can read the report.
#include <cstdint>
#include <string>

namespace seams {

// The raw setting, or an empty string when the seam is off.
std::string Setting(const char* name);

// Path of the message-box log, or empty when message boxes are shown for real.
std::string MessageBoxLogPath();

// True when message boxes show no window (a log or answers are set).
bool MessageBoxScripted();
// For a scripted message box: appends text to the log (when set) and returns the next scripted
// answer, else the box's default button (as Enter would choose it) for its type.
int ScriptedMessageBoxAnswer(const char* text, unsigned type);

// Path of the file that receives VXSDK's finished calls, or empty when the journal stays in
// memory only.
std::string VxSdkJournalPath();

// Path of the file whose presence holds VXSDK's playback opens, or empty.
std::string VxSdkOpenHoldPath();

// True when file dialogs take their answers from the script.
bool FileDialogScripted();
// The next scripted path into path, or false for a cancelled dialog.
bool NextScriptedFilePath(std::string& path);

// True when the relay live-stream receiver listens on loopback instead of a multicast group.
bool RelayLiveStreamOnLoopback();

// True when the playback server listens on loopback only instead of on every local address.
bool PlaybackServerOnLoopback();

// The tunnel listener's pause after an accept: the seam's value, or defaultMs when unset or
// not a number from 0 to 60000.
int RelayAcceptPauseMs(int defaultMs);

// The B-series module's clock divisor: 1 (real time) unless the seam sets a larger number.
unsigned BSeriesClockDivisor();

// Folder of the fake wave device, or empty when sound goes to the sound card.
std::string FakeWaveFolder();

// The search destination text as set ("127.0.0.1:port"), or empty when the search broadcasts.
std::string SearchDestination();

// The search-destination seam read as an address: kOff when unset; kLoopback with the address
// (host byte order) and port; kInvalid for anything but a loopback address with a port.
enum class SearchSeam { kOff, kLoopback, kInvalid };
SearchSeam SearchDestinationAddress(uint32_t* address, uint16_t* port);

// The recorder's free-space limit in MiB and its check interval: the seam's value, or the
// default when unset or not a whole number.
unsigned long long RecordMinFreeMiB(unsigned long long defaultMiB);
unsigned RecordSpaceCheckMs(unsigned defaultMs);
// The largest recording file in bytes before the recording goes on in a new one.
unsigned long long RecordFileLimitBytes(unsigned long long defaultBytes);

// The playback client library's read time-out: the seam's value, or defaultMs when unset or
// not a number of milliseconds from 100 to 600000.
unsigned ReplaycallReadTimeoutMs(unsigned defaultMs);

// Waits while the record-write hold file exists (see WARDVUE_SEAM_RECORD_WRITE_HOLD); returns at
// once when the seam is off.
void HoldRecordWrite();

// The main client's clock divisor: 1 (real time) unless the seam sets a larger number.
unsigned ClientClockDivisor();

// The DirectDraw capability probe's forced answer: 1 or 0, or -1 when the driver is asked.
int DirectDrawBlitAnswer();

// True when the thread start seam makes this start of a thread named name fail; counts the
// start down otherwise (see WARDVUE_SEAM_THREAD_START_FAIL).
bool ThreadStartRefused(const char* name);

// Path of the file that receives late-thread reports, or empty.
std::string ThreadLogPath();

// The free space the seam gives for path, in MiB (negative for "unknown"): true when an entry
// covers path, false when the path is to be measured for real.
bool FreeSpaceMiB(const char* path, double* mib);

// The playback server's session or stream (counted from 1) whose set-up fails for want of
// memory; 0 when none does.
unsigned long long PlaybackFailingSetup();

}  // namespace seams
