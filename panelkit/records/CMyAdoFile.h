#pragma once
// One record file in memory: construct on the file's lock set, ReadOutFile, change the records,
// SaveToFile, destroy. Every read and write holds the file's lock for its whole duration.
//
// Record file: an int32 record count (not in "AlarmLog.db"), then records of 532 bytes
// (CItemData). A write goes to a new file beside the old one, which then replaces the old one
// in one move, so a failed write always leaves the old file.
//
// "AlarmLog.db": a read keeps the records of the filter (at most 12000) in memory and parks all
// others in the work file "AlarmCache.db" beside it; the log itself stays in place. From that
// read until SaveToFile or destruction the store holds the log's lock, so no other reader can
// disturb the parked records. SaveToFile then writes the parked records followed by those in
// memory. A store that did not read the log appends its records to the log as it is.
//
// Records handed to a caller's map (GetAllValue) are copies owned by that map: whoever removes
// one deletes it (DelItemSaveMap, SaveToFile, FreeMapRecords do).
#include <memory>

#include "mfc/core/CArchive.h"
#include "mfc/core/CFile.h"
#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CString.h"
#include "mfc/core/CStringArray.h"
#include "panelkit/PanelkitApi.h"

class CItemData;
class DB_HMUTEX;

class PANELKIT_API CMyAdoFile {
 public:
  // Records of the filter that a read of the alarm log keeps in memory; the rest are parked.
  enum : int { kMaxAlarmRecordsInMemory = 12000 };
  // Records a store holds at most; a file with more is read cut short (and never written back).
  enum : int { kMaxRecords = 20000 };

  // locks may be null only where no other thread or process touches the files.
  explicit CMyAdoFile(DB_HMUTEX* locks);
  virtual ~CMyAdoFile();
  CMyAdoFile(const CMyAdoFile&) = delete;
  CMyAdoFile& operator=(const CMyAdoFile&) = delete;

  // Loads the file's records into the store (a missing file loads none). filter matters only
  // for the alarm log; handOut is accepted for compatibility (handed-out records are always
  // copies). 1 when the whole file was read, 0 when the read was cut short or the file is
  // damaged (IsDamaged: only its whole records are loaded). Either way the store never
  // writes that file.
  int ReadOutFile(const char* path, const char* filter, int handOut);
  // Writes the store's records and then extra's to the file; on success both are emptied.
  // 0 when nothing was written: the read was cut short, or the file could not be written.
  int SaveToFile(const char* path, CMapStringToOb* extra = nullptr);

  // Stores a record, replacing one with an equal key. 0, and nothing stored, for an empty key
  // or one over 19 bytes, a value over 509 characters, a record the writer would leave out of
  // the file (IsStorable), or a new key when the store is full.
  int SaveFileData(const char* key, const char* value);
  // Copies the value of key into out (512 bytes, always terminated); 0 when there is none.
  int GetFileData(const char* key, char* out);
  void DeleteAll();
  // Notes a parked record's key for GetLogCount. Always null.
  char* GetKey(const char* key);
  // Stores value under "name;n", n being one more than the highest number of the name.
  int SaveLog(const char* name, const char* value);
  // The highest n of the keys "name;n" (in memory, and parked when the alarm log was read);
  // 0 for none. A null name gives the number of records in memory.
  int GetLogCount(const char* name);
  // The value of "name;n" (valid while the record stays in the store), or null.
  char* GetLogValue(const char* name, int n);
  // 1 when some value contains "=" text ",".
  int FindStrHost(const char* text);
  // Inserts every value text at the front of out; 1 when out then holds any entry.
  int GetAllValue(CStringArray* out);
  // Enters a copy of every record into out (replacing and deleting one of an equal key); with
  // remove, takes them out of the store so that the next write leaves them out. 1 when out
  // then holds any entry.
  int GetAllValue(CMapStringToOb* out, int remove);
  // Removes "key;n" (n > 0) or key. Always 1.
  int DelValueIndex(const char* key, const char* unused, int n);
  // Sets field of the record "key;n" (n > 0) or key to newValue: every "field=old," where the
  // field stands as a field of its own. A dev_alias field re-keys the record to "newValue;n" or
  // newValue. 0 when the record is missing, the new key exists already or is too long, or the
  // new value would not fit; 1 otherwise. path is not used.
  int UpdateSetValue(const char* key, const char* field, const char* newValue, const char* path,
                     int n);

  // The value of "key;n" (n > 0) or key in a caller's map, or null.
  static char* GetDataFromMap(CMapStringToOb* map, const char* key, int n);
  // Removes "key;n" (n > 0) or key from a caller's map and deletes its record.
  static void DelItemSaveMap(CMapStringToOb* map, const char* key, int n);
  // Deletes every record of a caller's map and empties it.
  static void FreeMapRecords(CMapStringToOb* map);
  // Appends the whole of source to destination (made when missing) in pieces of 1024 bytes.
  // 1 on success; 0 when either cannot be opened or a piece cannot be copied.
  static int CopyDBFile(CString destination, CString source);
  // 1 when both are non-empty and filter equals key or key's text before its first ';'.
  static int CmpKey(const char* filter, const char* key);
  // Appends the record's stored bytes (shifted, without the line end) to the open file, unless
  // the writer would leave it out. path is not used.
  static void SaveCache(CString path, CItemData* record, CFile* file);
  // Writes a copy of each record of map (CItemData entries) through CItemData::Serialize, then
  // deletes the records and empties the map.
  static void SaveMap(CMapStringToOb* map, CArchive& archive);

  // True when the records in memory differ from what was read.
  bool IsChanged() const;
  // True when the file read held bytes that are no record: a length that is not the count and
  // whole records, or a record whose line end or key is broken (a cut or overwritten file).
  bool IsDamaged() const;

  // What CheckFile finds of a record file.
  enum : int { kFileMissing = 0, kFileWhole = 1, kFileDamaged = 2, kFileUnreadable = 3 };
  // Reads the file through under its lock, keeping nothing (nor parking any record of the
  // alarm log): missing, whole, damaged (as IsDamaged) or unreadable (there, but it could not
  // be opened or read).
  static int CheckFile(DB_HMUTEX* locks, const char* path);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};
