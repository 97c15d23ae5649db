/*
 * Loads the client's settings from text records into g_settings and derives the globals that
 * depend on them. LoadSystemSettings first goes back to the defaults, then reads record "1" field
 * by field, takes the window count from "reserve1", and clamps the values before it works out the
 * alarm hold time. The data folder must be set before the load, because the path of the record
 * file is built from it.
 */
#include "settings/SystemSettings.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/AppHelpers.h"
#include "panelkit/records/CPublicSet.h"

SystemSettings g_settings;
// An alias, not a copy: replacing g_settings as a whole also replaces this folder, so the new
// value has to carry dataFolder along.
CString& g_baseFolder = g_settings.dataFolder;
int g_alarmHoldTime = 10;
uint32_t g_reserve1 = 0;
int g_paneCount = 4;

namespace {

// Record values are at most 512 bytes; the buffer leaves room to spare.
constexpr int kRecordBuffer = 1024;

int FieldNumber(const char* field, const CString& record) {
  // Text that does not start with a number gives 0.
  return std::atoi(CPublicSet::GetFieldValue(field, record));
}

// A text longer than the field counts as absent: it is never cut.
void CopyField(char (&field)[SystemSettings::kTextSize], const CString& text) {
  std::memset(field, 0, sizeof field);
  if (text.GetLength() < SystemSettings::kTextSize) std::memcpy(field, text, text.GetLength());
}

bool FileExists(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CString DeviceParamPath() { return g_baseFolder + "\\Msg_db\\device_param.db"; }

int PaneCountFor(int stored, int current) {
  if (stored < 1 || stored > 64) return current;
  // Rounds up to the next layout: 5 gives 6, 17 gives 36, and 37 to 64 fall through to 64.
  for (int count : {4, 6, 9, 16, 36}) {
    if (stored <= count) return count;
  }
  return 64;
}

int AlarmHoldTimeOf(const SystemSettings& settings) {
  // A siren of 20 and a recording of 30 hold for 30. After the clamps the snapshot count is at
  // most 3 and cannot decide the result.
  return std::max({static_cast<int>(settings.sch_alaSndLen), static_cast<int>(settings.sch_alaCFreq),
                   static_cast<int>(settings.sch_recTimeLen)});
}

void ClampSystemSettings(SystemSettings& s) {
  if (s.ReconnTime < 2) s.ReconnTime = 2;
  // 0 stays, since it means no limit; 1 to 4 become 5.
  if (s.ReconnTimes >= 1 && s.ReconnTimes <= 4) s.ReconnTimes = 5;
  s.sch_alaSndLen = static_cast<uint16_t>(std::clamp<int>(s.sch_alaSndLen, 20, 60));
  s.sch_alaCFreq = static_cast<uint16_t>(std::clamp<int>(s.sch_alaCFreq, 1, 3));
  s.sch_recTimeLen = static_cast<uint16_t>(std::clamp<int>(s.sch_recTimeLen, 10, 30));
  if (s.groupSpanTime < 1) s.groupSpanTime = 1;
}

bool LoadSystemSettings() {
  SystemSettings& s = g_settings;
  // The reset below would empty the folder that DeviceParamPath reads through g_baseFolder.
  const CString dataFolder = s.dataFolder;
  s = SystemSettings();
  s.dataFolder = dataFolder;
  s.loginTime = s.startTime = CTime::GetCurrentTime();

  const CString path = DeviceParamPath();
  char buffer[kRecordBuffer] = {};
  if (!CPublicSet::GetDataFromKey("1", buffer, path) || buffer[0] == '\0') return false;
  const CString record(buffer);

  s.CtrlBit = static_cast<uint8_t>(FieldNumber("CtrlBit", record));
  s.LockTime = static_cast<uint16_t>(FieldNumber("LockTime", record));
  s.ReconnTime = static_cast<uint16_t>(FieldNumber("ReconnTime", record));
  s.ReconnTimes = static_cast<uint16_t>(FieldNumber("ReconnTimes", record));
  s.FlipTime = static_cast<uint16_t>(FieldNumber("FlipTime", record));
  CopyField(s.file_path, CPublicSet::GetFieldValue("file_path", record));
  s.sch_alaSndLen = static_cast<uint16_t>(FieldNumber("sch_alaSndLen", record));
  s.sch_alaCFreq = static_cast<uint16_t>(FieldNumber("sch_alaCFreq", record));
  s.sch_recTimeLen = static_cast<uint16_t>(FieldNumber("sch_recTimeLen", record));
  s.groupSpanTime = FieldNumber("groupSpanTime", record);
  CopyField(s.wav_file, CPublicSet::GetFieldValue("wav_file", record));

  char reserve[kRecordBuffer] = {};
  g_reserve1 = 0;
  if (CPublicSet::GetDataFromKey("reserve1", reserve, path)) {
    g_reserve1 = static_cast<uint32_t>(std::strtoul(CPublicSet::GetFieldValue("reserve1", reserve), nullptr, 10));
    // Only the low byte counts: a stored 266 is 0x10A, its low byte is 10, and the wall gets 16
    // windows.
    g_paneCount = PaneCountFor(static_cast<int>(g_reserve1 & 0xFF), g_paneCount);
  }

  if (s.file_path[0] && std::strpbrk(s.file_path, "\\/")) CreateFolderPath(s.file_path);
  ClampSystemSettings(s);
  // Must follow the clamps, or the hold time could come from a value the client does not use.
  g_alarmHoldTime = AlarmHoldTimeOf(s);
  if (!FileExists(s.wav_file)) std::memset(s.wav_file, 0, sizeof s.wav_file);
  s.loginTime = s.startTime = CTime::GetCurrentTime();
  return true;
}
