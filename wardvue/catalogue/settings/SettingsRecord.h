#pragma once
// The client's settings record "1" of "Msg_db\device_param.db" as the system settings dialog
// edits it: the entries as the dialog's controls hold them, their checks, what they collect
// into, whether that differs from the running settings, the record's text and the save.
#include <functional>

#include "mfc/core/CString.h"
#include "settings/SystemSettings.h"

namespace catalogue {

// The dialog's controls as texts and ticks.
struct SettingsEntries {
  bool authorization = false;
  CString lockMinutes;
  bool reconnect = false;
  CString retrySeconds;
  CString retryTimes;
  CString flipSeconds;
  bool hideStatusBar = false;
  bool confirmExit = false;
  bool stretchVideo = false;
  bool loopRecord = false;
  bool startAll = false;
  CString storageFolder;
  CString sirenFile;
  CString sirenSeconds;
  CString snapshots;
  CString recordSeconds;
};

// A numeric entry's limits: the spin steps within them and the check refuses values outside.
struct EntryRange {
  unsigned low;
  unsigned high;
};
constexpr EntryRange kLockRange{1, 65535};
constexpr EntryRange kRetrySecondsRange{2, 65535};
constexpr EntryRange kFlipRange{1, 65535};
constexpr EntryRange kRetryTimesRange{5, 65535};
constexpr EntryRange kSirenRange{20, 60};
constexpr EntryRange kSnapshotRange{1, 3};
constexpr EntryRange kRecordRange{10, 30};

// The entries the dialog opens with; an empty storage folder shows as the program folder.
SettingsEntries EntriesOf(const SystemSettings& settings, const char* programFolder);

// One spin step of an entry: one up or down within the range; a text that is no number reads
// as 0 and a value at its limit stays.
CString SpinStep(const CString& text, bool up, EntryRange range);

// The text of the first entry that fails its check (formatted and translated), empty when all
// pass.
CString EntriesRefusal(const SettingsEntries& entries);

// The settings the entries stand for. What the dialog does not edit (the data folder, the
// group minutes, the login and start times) comes from current.
SystemSettings CollectEntries(const SettingsEntries& entries, const SystemSettings& current);

// True when the collected settings differ from current in anything the record keeps; paths
// compare regardless of letter case, an empty stored folder as the program folder.
bool SettingsDiffer(const SystemSettings& collected, const SystemSettings& current, const char* programFolder);

// The value text of record "1".
CString SettingsRecordText(const SystemSettings& settings);

// What a save does beyond the record, installed by the client at start-up (tests record the
// calls): the record index rebuilt from the record folder when loop recording is on, and the
// free-space check of the storage folder.
struct SettingsSaveHooks {
  std::function<void(const CString& recordFolder)> reloadRecordIndex;
  std::function<void(CString& storageFolder)> checkStorageSpace;
};
void SetSettingsSaveHooks(SettingsSaveHooks hooks);

// Stores the collected settings as record "1", then makes them the client's (g_settings, the
// record folder in the profile, the hooks, the alarm hold time). False, with nothing changed,
// when the record was not stored.
bool SaveSettings(const SystemSettings& collected);

}  // namespace catalogue
