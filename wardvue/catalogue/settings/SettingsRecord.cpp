/*
 * Converts between the running settings and the dialog's texts and ticks, checks those texts and
 * saves the result. EntriesOf and CollectEntries are the two directions, and EntriesRefusal has to
 * pass in between, since CollectEntries clamps or zeroes bad numbers instead of refusing them.
 * SaveSettings writes the record first and updates g_settings, the profile, the hooks and the
 * alarm hold time only after that succeeded. The number helpers share ReadNumber, so stepping,
 * checking and collecting agree on what a number is.
 */
#include "settings/SettingsRecord.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CatalogueText.h"
#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "devices/storage/StorageSpace.h"
#include "mfc/app/CWinApp.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/CItemData.h"
#include "panelkit/records/CPublicSet.h"

namespace catalogue {

namespace {

// A function-local static is built on first use, so hooks may be installed at start-up without
// depending on the order of static objects. Hooks not installed are empty functions, which
// SaveSettings tests before calling.
SettingsSaveHooks& Hooks() {
  static SettingsSaveHooks hooks;
  return hooks;
}

// A whole decimal number of digits only; false for anything else (an empty text too).
bool ReadNumber(const CString& text, unsigned long* value) {
  // On failure *value is left untouched; the callers start it at 0 and rely on that.
  CString trimmed = text;
  trimmed.TrimLeft().TrimRight();
  // Nine digits reach at most 999999999, which fits a 32-bit unsigned long, so strtoul below
  // cannot overflow.
  if (trimmed.IsEmpty() || trimmed.GetLength() > 9) return false;
  for (int i = 0; i < trimmed.GetLength(); ++i)
    if (trimmed[i] < '0' || trimmed[i] > '9') return false;
  *value = std::strtoul(trimmed, nullptr, 10);
  return true;
}

// Fits a text into a 16-bit field: "70000" gives 65535, "12a" and an empty text give 0.
uint16_t Number16(const CString& text) {
  unsigned long value = 0;
  if (!ReadNumber(text, &value)) return 0;
  return static_cast<uint16_t>(value > 65535 ? 65535 : value);
}

// Both limits belong to the range: for 20 to 60, "20" and "60" pass, "19" and "61" do not.
bool InRange(const CString& text, EntryRange range) {
  unsigned long value = 0;
  return ReadNumber(text, &value) && value >= range.low && value <= range.high;
}

CString Backslashed(CString path) {
  path.Replace("/", "\\");
  return path;
}

// A path the record can carry (no ',' and no control character, within the field) that names
// something existing of the wanted kind.
bool UsablePath(const CString& typed, bool folder) {
  // Equal length is refused too, since the field needs one more byte for the terminating zero;
  // CopyText would otherwise cut the path short.
  if (typed.GetLength() >= SystemSettings::kTextSize) return false;
  for (int i = 0; i < typed.GetLength(); ++i) {
    // Where char is signed, bytes above 0x7F would be negative and fall under the control
    // character test; the cast lets accented and multibyte path characters pass.
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c == ',' || c < 0x20 || c == 0x7F) return false;
  }
  const DWORD attributes = ::GetFileAttributesW(AfxWide(Backslashed(typed)).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // A file where a folder is wanted fails, and so does a folder where a file is wanted.
  return folder == ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

// Clears the whole field first, so no bytes of an older text remain behind the terminator. The
// array reference keeps sizeof at the field's full size.
void CopyText(char (&field)[SystemSettings::kTextSize], const CString& text) {
  std::memset(field, 0, sizeof field);
  std::snprintf(field, sizeof field, "%s", static_cast<const char*>(text));
}

CString ShownFolder(const char* stored, const char* programFolder) {
  return stored && *stored ? CString(stored) : CString(programFolder);
}

CString Decimal(unsigned value) {
  CString text;
  text.Format("%u", value);
  return text;
}

}  // namespace

SettingsEntries EntriesOf(const SystemSettings& s, const char* programFolder) {
  SettingsEntries e;
  e.authorization = (s.CtrlBit & CTRL_AUTHORIZATION) != 0;
  e.lockMinutes = Decimal(s.LockTime);
  e.reconnect = (s.CtrlBit & CTRL_RECONNECT) != 0;
  e.retrySeconds = Decimal(s.ReconnTime);
  e.retryTimes = Decimal(s.ReconnTimes);
  e.flipSeconds = Decimal(s.FlipTime);
  e.hideStatusBar = (s.CtrlBit & CTRL_HIDE_STATUS_BAR) != 0;
  e.confirmExit = (s.CtrlBit & CTRL_CONFIRM_EXIT) != 0;
  e.stretchVideo = (s.CtrlBit & CTRL_STRETCH_VIDEO) != 0;
  e.loopRecord = (s.CtrlBit & CTRL_LOOP_RECORD) != 0;
  e.startAll = (s.CtrlBit & CTRL_START_ALL) != 0;
  e.storageFolder = ShownFolder(s.file_path, programFolder);
  e.sirenFile = s.wav_file;
  e.sirenSeconds = Decimal(s.sch_alaSndLen);
  e.snapshots = Decimal(s.sch_alaCFreq);
  e.recordSeconds = Decimal(s.sch_recTimeLen);
  return e;
}

CString SpinStep(const CString& text, bool up, EntryRange range) {
  unsigned long value = 0;
  // The result is ignored on purpose: an unreadable text leaves value at 0, so one step up from an
  // empty edit gives "1". In the 20 to 60 range, 45 steps to 46 or 44, while 60 stays on up and 20
  // stays on down.
  ReadNumber(text, &value);
  if (up && value < range.high)
    ++value;
  else if (!up && value > range.low)
    --value;
  return Decimal(static_cast<unsigned>(value));
}

CString EntriesRefusal(const SettingsEntries& e) {
  CString trimmed = e.lockMinutes;
  trimmed.TrimLeft().TrimRight();
  // Lock minutes need only be present when authorization is ticked; their value is not checked
  // against a range here.
  if (e.authorization && trimmed.IsEmpty()) return Text("#0263");
  if (e.reconnect) {
    if (e.retrySeconds.IsEmpty()) return Text("#0264");
    if (e.retryTimes.IsEmpty()) return Text("#0265");
    unsigned long times = 0;
    // 0 passes, 1 to 4 are refused and 5 passes, which is why kRetryTimesRange alone does not
    // serve as the check.
    if (!ReadNumber(e.retryTimes, &times) || (times != 0 && times < 5)) return Text("#0266");
  }
  // Empty paths pass both tests; an empty storage folder stands for the program folder.
  if (!e.storageFolder.IsEmpty() && !UsablePath(e.storageFolder, true)) return Text("#0267");
  if (!e.sirenFile.IsEmpty() && !UsablePath(e.sirenFile, false)) return Text("#0268");
  if (!InRange(e.sirenSeconds, kSirenRange)) return FormatText("#0269", kSirenRange.low, kSirenRange.high);
  if (!InRange(e.snapshots, kSnapshotRange)) return FormatText("#0270", kSnapshotRange.low, kSnapshotRange.high);
  if (!InRange(e.recordSeconds, kRecordRange)) return FormatText("#0271", kRecordRange.low, kRecordRange.high);
  return CString();
}

// Starts from a default SystemSettings, so with authorization or reconnect unticked the lock and
// retry fields keep the defaults of that type, not the typed texts or the running values.
SystemSettings CollectEntries(const SettingsEntries& e, const SystemSettings& current) {
  SystemSettings s;
  s.groupSpanTime = current.groupSpanTime;
  s.dataFolder = current.dataFolder;
  s.loginTime = current.loginTime;
  s.startTime = current.startTime;
  s.CtrlBit = 0;
  if (e.authorization) {
    s.CtrlBit |= CTRL_AUTHORIZATION;
    s.LockTime = Number16(e.lockMinutes);
  }
  if (e.reconnect) {
    s.CtrlBit |= CTRL_RECONNECT;
    // The stored wait is this constant; the retry seconds text is not read here.
    s.ReconnTime = kReconnectSecondsWhenOn;
    s.ReconnTimes = Number16(e.retryTimes);
  }
  s.FlipTime = Number16(e.flipSeconds);
  CopyText(s.file_path, e.storageFolder);
  if (e.hideStatusBar) s.CtrlBit |= CTRL_HIDE_STATUS_BAR;
  if (e.confirmExit) s.CtrlBit |= CTRL_CONFIRM_EXIT;
  if (e.stretchVideo) s.CtrlBit |= CTRL_STRETCH_VIDEO;
  if (e.loopRecord) s.CtrlBit |= CTRL_LOOP_RECORD;
  if (e.startAll) s.CtrlBit |= CTRL_START_ALL;
  CopyText(s.wav_file, e.sirenFile);
  s.sch_alaSndLen = Number16(e.sirenSeconds);
  s.sch_alaCFreq = Number16(e.snapshots);
  s.sch_recTimeLen = Number16(e.recordSeconds);
  return s;
}

// Two storage folders are equal when they would be shown alike: an empty field and the program
// folder's own path do not differ, nor do "D:\Rec" and "d:\rec".
bool SettingsDiffer(const SystemSettings& a, const SystemSettings& b, const char* programFolder) {
  return a.CtrlBit != b.CtrlBit || a.LockTime != b.LockTime || a.ReconnTime != b.ReconnTime ||
         a.ReconnTimes != b.ReconnTimes || a.FlipTime != b.FlipTime || a.sch_alaSndLen != b.sch_alaSndLen ||
         a.sch_alaCFreq != b.sch_alaCFreq || a.sch_recTimeLen != b.sch_recTimeLen ||
         ShownFolder(a.file_path, programFolder).CompareNoCase(ShownFolder(b.file_path, programFolder)) != 0 ||
         CString(a.wav_file).CompareNoCase(b.wav_file) != 0;
}

// Fields are separated by commas, so a comma inside a path would end its value early; UsablePath
// refuses such paths beforehand.
CString SettingsRecordText(const SystemSettings& s) {
  CString text;
  text.Format("CtrlBit=%d,LockTime=%d,ReconnTime=%d,ReconnTimes=%d,file_path=%s, \t\t\twav_file=%s,"
              " sch_alaSndLen=%d, sch_alaCFreq=%d, sch_recTimeLen=%d,id=1,groupSpanTime=%d,",
              s.CtrlBit, s.LockTime, s.ReconnTime, s.ReconnTimes, s.file_path, s.wav_file, s.sch_alaSndLen,
              s.sch_alaCFreq, s.sch_recTimeLen, static_cast<int>(s.groupSpanTime));
  return text;
}

void SetSettingsSaveHooks(SettingsSaveHooks hooks) { Hooks() = std::move(hooks); }

bool SaveSettings(const SystemSettings& collected) {
  SystemSettings next = collected;
  // Taken from the running settings again at save time, so a change made to them while the dialog
  // was open is not overwritten with the copies collected earlier.
  next.dataFolder = g_settings.dataFolder;
  next.groupSpanTime = g_settings.groupSpanTime;
  const CString text = SettingsRecordText(next);
  // Two long paths can push the text past what one record holds; refusing here leaves both the
  // file and g_settings as they were.
  if (text.GetLength() > CItemData::kMaxValueLength) return false;
  if (!CPublicSet::SaveToDb("1", text, DeviceParamPath())) return false;

  // Other threads read the storage folder under its own lock: it changes only through it.
  const CString storage = next.file_path;
  // From here on next.file_path holds the old folder, so the assignment below does not alter the
  // shared one; later steps must use storage for the new folder.
  std::memcpy(next.file_path, g_settings.file_path, sizeof next.file_path);
  g_settings = next;
  SetStorageFolder(storage);

  const CString recordFolder = RecordFolder(storage);
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", "dataPath", recordFolder);
  if ((next.CtrlBit & CTRL_LOOP_RECORD) && Hooks().reloadRecordIndex) Hooks().reloadRecordIndex(recordFolder);
  // Without a storage folder the program folder is the root of the recordings.
  CString checked = storage.IsEmpty() ? g_appDir : storage;
  if (Hooks().checkStorageSpace) Hooks().checkStorageSpace(checked);
  // Must follow the update of g_settings, from which the time is derived.
  g_alarmHoldTime = AlarmHoldTimeOf(g_settings);
  return true;
}

}  // namespace catalogue
