#pragma once
// The client's device records (_stDEVINFO with its DeviceSchedules), one per device of
// "Msg_db\device.db", keyed by name (exact, case-sensitive). The device list pane owns this set
// and is the only one that creates or deletes records, on the UI thread. Other threads (start
// and stop threads, the blink thread, the record supervisor, the video windows) look records up
// and copy what they need while they hold the lock (DeviceRecordsLock); the window pointers are
// written under it as well.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mfc/core/CString.h"
#include "panelkit/records/StDevInfo.h"

class CVideoPane;

class CDeviceRecords {
 public:
  CDeviceRecords();
  ~CDeviceRecords();
  CDeviceRecords(const CDeviceRecords&) = delete;
  CDeviceRecords& operator=(const CDeviceRecords&) = delete;

  void Lock() const { EnterCriticalSection(&lock_); }
  void Unlock() const { LeaveCriticalSection(&lock_); }

  // Reads every record of device.db (the data folder's) into records, as ordered by the record
  // store's order, last to first: the names of the grid's rows come back in order, one per
  // record with a name; a second record of a name gets a row but no record of its own.
  // Loads the schedule tables from sch_Record.db first.
  std::vector<CString> Load();

  // A record made from one device.db value (null when it has no usable name); with the
  // device's own periods from sch_Record.db.
  static _stDEVINFO* BuildRecord(const CString& value);
  // Every period of sch_Record.db into the client's schedule tables.
  static void LoadSchedules();

  _stDEVINFO* FindDevice(const char* alias) const;
  _stDEVINFO* FindDeviceByPane(const CVideoPane* pane) const;
  // Takes the record; 0 (and the record deleted) when the name is known already.
  int AddDevice(const char* alias, _stDEVINFO* record);
  bool RenameDevice(const char* oldAlias, const char* newAlias);
  void RemoveDevice(const char* alias);
  void FreeDevices();
  // The same, but the records' memory stays: a start or stop thread that did not end in time
  // still writes them.
  void ForgetDevice(const char* alias);
  void ForgetDevices();
  int Count() const;
  // Every record in name order, under the lock.
  void ForEach(const std::function<void(const CString& alias, _stDEVINFO& record)>& visit) const;

  // Sets the device's window under the lock; false for an unknown name.
  bool SetWindow(const char* alias, CVideoPane* window);
  // Sets the window only while the record's window is expected; false, changing nothing,
  // otherwise or when there is no such record.
  bool ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window);
  CVideoPane* GetWindow(const char* alias) const;

  // The next group of the group cycle (see the definition); empty when no device has a group.
  CString NextGroup(CString& current, std::vector<CString>& visited) const;

  static void DeleteRecord(_stDEVINFO* record);

 private:
  void TakeOut(const char* alias, bool free);
  mutable CRITICAL_SECTION lock_;
  std::map<std::string, _stDEVINFO*> records_;
};

// Holds the records' lock for a scope.
class DeviceRecordsLock {
 public:
  explicit DeviceRecordsLock(const CDeviceRecords& records) : records_(records) { records_.Lock(); }
  ~DeviceRecordsLock() { records_.Unlock(); }
  DeviceRecordsLock(const DeviceRecordsLock&) = delete;
  DeviceRecordsLock& operator=(const DeviceRecordsLock&) = delete;

 private:
  const CDeviceRecords& records_;
};

// Writes a text field of a record (UTF-8, cut and terminated as AfxCopyUtf8 does) while it holds
// the records' lock, so a copy another thread takes holds the old text or the new one, never a
// mix. records null: a record no other thread reads.
void WriteRecordText(const CDeviceRecords* records, char* field, size_t size, const char* text);

// The device.db and sch_Record.db files under the data folder.
CString DeviceDbPath();
CString ScheduleDbPath();
CString AlarmLogDbPath();
