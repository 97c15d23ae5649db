/*
 * Keeps one data folder behind a reader/writer lock and recognises the record files under it.
 * SetDataFolder must run first: while the folder is empty, RecordFileTypeOf knows only the
 * "ALARM_DEAL" text.
 */
#include "panelkit/records/DataFolder.h"

#include <windows.h>

#include <cstring>

namespace panelkit {

namespace {

SRWLOCK g_folderLock = SRWLOCK_INIT;
std::string g_folder;

const char* const kRecordFiles[] = {"\\Msg_db\\device.db", "\\Msg_db\\sch_Record.db",
                                    "\\Msg_db\\AlarmLog.db", "\\Msg_db\\device_param.db"};

}  // namespace

void SetDataFolder(const std::string& folder) {
  AcquireSRWLockExclusive(&g_folderLock);
  g_folder = folder;
  ReleaseSRWLockExclusive(&g_folderLock);
}

std::string DataFolder() {
  AcquireSRWLockShared(&g_folderLock);
  // Copied while the lock is held, so a later SetDataFolder cannot change the caller's text.
  std::string folder = g_folder;
  ReleaseSRWLockShared(&g_folderLock);
  return folder;
}

int RecordFileTypeOf(const char* path) {
  if (!path) return kNoRecordFile;
  if (std::strcmp(path, "ALARM_DEAL") == 0) return kAlarmDeal;
  const std::string folder = DataFolder();
  if (folder.empty() || std::strncmp(path, folder.c_str(), folder.size()) != 0) return kNoRecordFile;
  // With folder C:\App, the path C:\App\Msg_db\AlarmLog.db leaves \Msg_db\AlarmLog.db, which is
  // entry 2.
  const char* rest = path + folder.size();
  for (int type = 0; type < 4; ++type) {
    if (std::strcmp(rest, kRecordFiles[type]) == 0) return type;
  }
  return kNoRecordFile;
}

}  // namespace panelkit
