#pragma once
// The operator's settings in "Wardvue.ini" (program folder), read once at start-up when the
// file exists. Each global starts at its value for a missing file.
#include "mfc/core/CString.h"

// [AutoAuthen]
extern bool g_enableAuthen;   // login and the automatic lock
extern bool g_startAuthen;    // login at start-up
extern int g_lockMinutes;     // minutes after the last login until the station locks
extern CString g_legacyWord;  // word of the account record's older digest form
// [SERVER]: the relay for series H
extern bool g_canTranslate;
extern CString g_serverIp;    // at most 30 characters
extern int g_serverPort;
// [CruiseControl]
extern bool g_autoCruise;
extern int g_cruiseSpan;      // seconds per preset
// [MjpegOptions]: handed to the device API at start-up
extern bool g_mjpegRecord;    // read; nothing acts on it
extern bool g_setFps;
extern int g_fpsVga;
extern int g_fpsQvga;
extern int g_fpsQqvga;
// [Misc]
extern int g_recordPeriod;    // minutes per manual or schedule record file

// Reads every key of "Wardvue.ini" at path into its global. Keys that are absent or unreadable
// get their own defaults, which differ from the missing-file values for some keys.
void LoadIniSettings(const char* path);

// Back to the values of a missing file.
void ResetIniSettings();

// The four bytes the device API gets at start-up: VGA, QVGA and QQVGA frame rates, SetFps.
void MjpegOptionBytes(unsigned char (&bytes)[4]);
