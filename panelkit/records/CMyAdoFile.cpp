/*
 * Holds the records of one file in a sorted map, edits them there and writes them back by
 * replacing the file. ReadOutFile fills the map; from an alarm log it keeps the records that match
 * a filter and parks the others in a work file, noting the highest number per name so that SaveLog
 * can go on counting. SaveToFile builds a fresh file, parked records first, and moves it over the
 * old one. The cutShort flag links the two: after an incomplete read, saving is refused.
 */
#include "panelkit/records/CMyAdoFile.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "panelkit/records/CItemData.h"
#include "panelkit/records/CRecordFileLock.h"
#include "panelkit/records/DataFolder.h"
#include "panelkit/records/FieldText.h"

using panelkit::FieldValue;
using panelkit::FindField;
using panelkit::KeyNumber;
using panelkit::NumberedKey;

struct CMyAdoFile::State {
  // Not owned: the store hands it to the file locks and does not delete it.
  DB_HMUTEX* locks = nullptr;
  // Sorted by key, so the records of one name lie together, which GetLogCount relies on.
  std::map<std::string, CItemData> records;
  // Parked records of the alarm log: the highest number seen per name (0 for keys without one).
  std::map<std::string, int> parkedHighest;
  // Memory does not stand for the whole file. Nothing clears this again, so such a store cannot
  // save for the rest of its life.
  bool cutShort = false;
  // The file read held bytes that are no record of this store's (see IsDamaged).
  bool damaged = false;
  // Set by edits in memory and cleared by a successful save. SaveToFile does not look at it and
  // writes either way.
  bool changed = false;
  // The work file that holds this store's parked records, while it does.
  std::string parkedCache;
  // The alarm log's lock, held from a read of the log until it is written or the store ends.
  std::unique_ptr<CRecordFileLock> alarmHold;
};

namespace {

constexpr unsigned kCopyPiece = 1024;

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The work file has one fixed name per folder, so two stores must not park records of the same log
// at the same time. A path without a backslash gives the bare name.
std::string WorkFileBeside(const char* logPath) {
  std::string folder = logPath;
  const size_t slash = folder.find_last_of('\\');
  folder.erase(slash == std::string::npos ? 0 : slash + 1);
  return folder + "AlarmCache.db";
}

// Stored records as this system's writers leave them: the value's last two bytes are the line
// end 0D 0A, and the key is a text of 1 to 20 bytes without control characters. A cut or
// overwritten file fails this for its broken records.
bool IsWholeRecord(const std::uint8_t stored[CItemData::kStoredSize]) {
  if (stored[CItemData::kKeySize + 510] != 0x0D || stored[CItemData::kKeySize + 511] != 0x0A) return false;
  for (int i = 0; i < CItemData::kKeySize; ++i) {
    const std::uint8_t byte = static_cast<std::uint8_t>(stored[i] + kRecordShift);
    // A NUL ends the key and is fine unless it comes first, which would be an empty key. What
    // follows it is not checked.
    if (byte == 0) return i > 0;
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// The layout of a record file of length bytes: the records it holds whole after the count
// (none in the alarm log), and whether any bytes are left over that make no record.
struct FileLayout {
  std::uint64_t records = 0;
  bool leftOver = false;
};

// A device file of 130 records is 4 + 130 * 532 = 69164 bytes long; at 69200 bytes it still has
// 130 records, with 36 bytes left over. An empty file is valid and has no records, even without
// its count.
FileLayout LayoutOf(std::uint64_t length, bool alarmLog) {
  FileLayout layout;
  if (length == 0) return layout;
  const std::uint64_t header = alarmLog ? 0 : 4;
  if (length < header) {
    layout.leftOver = true;
    return layout;
  }
  layout.records = (length - header) / CItemData::kStoredSize;
  layout.leftOver = (length - header) % CItemData::kStoredSize != 0;
  return layout;
}

// Reads the next stored record's bytes; throws CFileException at the end of the file.
void ReadStored(CArchive& archive, std::uint8_t stored[CItemData::kStoredSize]) {
  if (archive.Read(stored, CItemData::kStoredSize) != CItemData::kStoredSize) {
    throw CFileException(CFileException::endOfFile);
  }
}

// "cam003;12" gives "cam003"; a key without a semicolon is its own name.
std::string NameOfKey(const char* key) {
  const char* semicolon = std::strchr(key, ';');
  return semicolon ? std::string(key, static_cast<size_t>(semicolon - key)) : std::string(key);
}

CItemData* RecordOf(CObject* object) {
  return object && object->IsKindOf(RUNTIME_CLASS(CItemData)) ? static_cast<CItemData*>(object)
                                                                : nullptr;
}

// The stored bytes of a parked record: shifted as read, without a line end of their own, and
// left out under the writer's rule.
void Park(const CItemData& record, CArchive& archive) {
  if (!record.IsStorable()) return;
  std::uint8_t stored[CItemData::kStoredSize];
  // A record that came from Decode still has its line end in memory, shifted up: 0D became 0x14,
  // and shifting down makes it 0D again. That is why none is added here.
  record.Encode(stored, false);
  archive.Write(stored, sizeof stored);
}

// Leaves the map and its objects as they are, so the callers free them afterwards. Objects of
// another class are passed over.
void WriteMap(const CMapStringToOb* map, CArchive& archive) {
  if (!map) return;
  for (POSITION at = map->GetStartPosition(); at;) {
    CString key;
    CObject* object = nullptr;
    map->GetNextAssoc(at, key, object);
    if (CItemData* record = RecordOf(object)) {
      CItemData copy(*record);
      copy.Serialize(archive);
    }
  }
}

}  // namespace

CMyAdoFile::CMyAdoFile(DB_HMUTEX* locks) : m_state(std::make_unique<State>()) {
  m_state->locks = locks;
}

CMyAdoFile::~CMyAdoFile() {
  // An alarm-log read that was never written back: the log is untouched, the work file is spare.
  if (!m_state->parkedCache.empty()) DeleteFileA(m_state->parkedCache.c_str());
}

// Returns 1 when the store may go on to save, which includes a missing file, and 0 when the read
// was incomplete or the log had been read before.
int CMyAdoFile::ReadOutFile(const char* path, const char* filter, int /*handOut*/) {
  State& s = *m_state;
  if (!path) return 1;
  const int type = panelkit::RecordFileTypeOf(path);
  const bool alarmLog = type == panelkit::kAlarmLogFile;
  // A second read would empty the work file and lose the records parked in it.
  if (alarmLog && !s.parkedCache.empty()) return 0;  // one read of the log per store
  // Taken in addition to the lock below, which ends with this call. Both are for the same path, so
  // one thread must be able to hold the lock twice.
  if (alarmLog && !s.alarmHold) s.alarmHold = std::make_unique<CRecordFileLock>(s.locks, path);
  CRecordFileLock lock(s.locks, path);

  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
    const DWORD error = GetLastError();
    // A missing file is a new one.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 1;
    // A file that is there but cannot be read now must not be replaced by what this store holds,
    // nor (the alarm log) appended to under numbers that were counted without its records.
    s.cutShort = true;
    return 0;
  }

  CFile cache;
  if (alarmLog) {
    const std::string cachePath = WorkFileBeside(path);
    if (!cache.Open(cachePath.c_str(), CFile::modeWrite | CFile::modeCreate)) {
      // Without a work file the records that do not match would have nowhere to go, and a save
      // would drop them.
      s.cutShort = true;
      return 0;
    }
    // Noted only once the file is open, because the destructor deletes whatever is named here.
    s.parkedCache = cachePath;
  }

  try {
    const FileLayout layout = LayoutOf(file.GetLength(), alarmLog);
    if (layout.leftOver) s.damaged = true;
    CArchive archive(&file, CArchive::load);
    // Parked records go out through a buffer of their own (SaveCache's bytes, in one write
    // per 4096 bytes rather than one per record).
    CArchive parked(alarmLog ? &cache : nullptr, CArchive::store);
    if (!alarmLog && layout.records) {
      std::uint8_t count[4];
      // Read just to step over it; the number of records comes from the file's length.
      archive.Read(count, sizeof count);
    }
    int kept = 0;
    CItemData record;
    std::uint8_t stored[CItemData::kStoredSize];
    for (std::uint64_t i = 0; i < layout.records; ++i) {
      ReadStored(archive, stored);
      if (!IsWholeRecord(stored)) {
        s.damaged = true;
        // Records have a fixed size, so the next one starts at a known place even after a broken
        // one.
        continue;
      }
      record.Decode(stored);
      if (alarmLog) {
        // Matches beyond the memory limit are parked too. With a null or empty filter CmpKey
        // matches nothing, and the whole log is parked.
        if (kept < kMaxAlarmRecordsInMemory && CmpKey(filter, record.Key())) {
          s.records[record.Key()] = record;
          ++kept;
        } else {
          // Called for its effect on parkedHighest; the return value means nothing.
          GetKey(record.Key());
          Park(record, parked);
        }
        continue;
      }
      // At the limit, a key already held may still be replaced, since that adds no record. A new
      // key ends the read, and cutShort protects the rest of the file.
      if (s.records.size() >= static_cast<size_t>(kMaxRecords) && !s.records.count(record.Key())) {
        s.cutShort = true;
        break;
      }
      s.records[record.Key()] = record;
    }
    // Closed inside the try, so that a failure to write the last buffered records also sets
    // cutShort.
    parked.Close();
  } catch (const CFileException&) {
    s.cutShort = true;
  }
  // Whatever a damaged file still holds beyond its whole records is kept by never writing it.
  if (s.damaged) s.cutShort = true;
  return s.cutShort ? 0 : 1;
}

// Tests a file without loading it into a store or changing it. The first broken record settles the
// answer, whereas ReadOutFile goes on past it.
int CMyAdoFile::CheckFile(DB_HMUTEX* locks, const char* path) {
  if (!path) return kFileMissing;
  CRecordFileLock lock(locks, path);
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kFileMissing : kFileUnreadable;
  }
  try {
    const bool alarmLog = panelkit::RecordFileTypeOf(path) == panelkit::kAlarmLogFile;
    const FileLayout layout = LayoutOf(file.GetLength(), alarmLog);
    if (layout.leftOver) return kFileDamaged;
    CArchive archive(&file, CArchive::load);
    if (!alarmLog && layout.records) {
      std::uint8_t count[4];
      archive.Read(count, sizeof count);
    }
    std::uint8_t stored[CItemData::kStoredSize];
    for (std::uint64_t i = 0; i < layout.records; ++i) {
      ReadStored(archive, stored);
      if (!IsWholeRecord(stored)) return kFileDamaged;
    }
  } catch (const CFileException&) {
    return kFileUnreadable;
  }
  return kFileWhole;
}

// On success the store is emptied and the records in extra are freed. On failure both stay as they
// were, and extra still belongs to the caller.
int CMyAdoFile::SaveToFile(const char* path, CMapStringToOb* extra) {
  State& s = *m_state;
  if (!path || s.cutShort) return 0;
  const bool alarmLog = panelkit::RecordFileTypeOf(path) == panelkit::kAlarmLogFile;
  CRecordFileLock lock(s.locks, path);

  const std::string fresh = std::string(path) + ".new";
  // A leftover from an earlier save must go, because the steps below open this file without
  // truncating it and append.
  DeleteFileA(fresh.c_str());
  bool written = false;
  try {
    if (alarmLog) {
      // The parked records, or the log as it is when this store did not read it, come first.
      const bool parked = !s.parkedCache.empty();
      if (parked || FileExists(path)) {
        if (!CopyDBFile(fresh.c_str(), parked ? s.parkedCache.c_str() : path)) {
          throw CFileException();
        }
      }
    }
    CFile file;
    if (!file.Open(fresh.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate)) {
      throw CFileException();
    }
    // Goes behind the records copied in above; for other files the fresh file is still empty.
    file.SeekToEnd();
    {
      CArchive archive(&file, CArchive::store);
      if (!alarmLog) {
        archive << static_cast<std::int32_t>(extra ? extra->GetCount() : s.records.size());
      }
      for (auto& entry : s.records) entry.second.Serialize(archive);
      WriteMap(extra, archive);
      // Passes the buffered bytes on to the file, so it has to come before the flush and close
      // below.
      archive.Close();
    }
    file.Flush();
    file.Close();
    // The old file stays whole until this point and is replaced only by a completely written and
    // closed one.
    written = MoveFileExA(fresh.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  } catch (const CFileException&) {
    written = false;
  }
  if (!written) {
    DeleteFileA(fresh.c_str());
    return 0;
  }
  if (!s.parkedCache.empty()) {
    DeleteFileA(s.parkedCache.c_str());
    // The parked records are in the log now. Clearing the name also allows this store to read the
    // log again.
    s.parkedCache.clear();
    s.parkedHighest.clear();
  }
  if (alarmLog) s.alarmHold.reset();
  s.records.clear();
  FreeMapRecords(extra);
  s.changed = false;
  return 1;
}

// Takes keys of 1 to 19 bytes and values of up to 509, with null counting as an empty value. An
// existing key is overwritten.
int CMyAdoFile::SaveFileData(const char* key, const char* value) {
  State& s = *m_state;
  if (!key || !*key || std::strlen(key) > CItemData::kMaxKeyLength) return 0;
  if (!value) value = "";
  if (std::strlen(value) > CItemData::kMaxValueLength) return 0;
  const CItemData record(key, value);
  // Refused here, because Serialize would leave the record out of the file without reporting it.
  if (!record.IsStorable()) return 0;
  auto found = s.records.find(key);
  if (found == s.records.end()) {
    if (s.records.size() >= static_cast<size_t>(kMaxRecords)) return 0;
    s.records.emplace(key, record);
  } else {
    found->second = record;
  }
  s.changed = true;
  return 1;
}

// out needs room for 512 bytes: up to 511 of the value and the NUL.
int CMyAdoFile::GetFileData(const char* key, char* out) {
  if (!key || !out) return 0;
  const auto found = m_state->records.find(key);
  if (found == m_state->records.end()) return 0;
  const size_t length = strnlen(found->second.Value(), CItemData::kValueSize - 1);
  std::memcpy(out, found->second.Value(), length);
  out[length] = '\0';
  return 1;
}

void CMyAdoFile::DeleteAll() {
  if (!m_state->records.empty()) m_state->changed = true;
  m_state->records.clear();
  m_state->parkedHighest.clear();
}

char* CMyAdoFile::GetKey(const char* key) {
  if (!key) return nullptr;
  const std::string name = NameOfKey(key);
  // A name seen for the first time starts at 0. Parked numbers 4 and then 2 leave 4.
  int& highest = m_state->parkedHighest[name];
  const int n = KeyNumber(key, name);
  if (n > highest) highest = n;
  return nullptr;
}

// The new number is one above the highest in memory or parked, so gaps are not filled: with 7 in
// memory and 9 parked, the line becomes number 10.
int CMyAdoFile::SaveLog(const char* name, const char* value) {
  if (!name) return 0;
  return SaveFileData(NumberedKey(name, GetLogCount(name) + 1).c_str(), value);
}

// Gives the highest number in use for a name, which is more than the number of its records when
// some were deleted. A null name gives the count of records in memory.
int CMyAdoFile::GetLogCount(const char* name) {
  State& s = *m_state;
  if (!name) return static_cast<int>(s.records.size());
  int highest = 0;
  // The semicolon keeps "cam1" from taking in the records of "cam10".
  const std::string prefix = std::string(name) + ';';
  for (auto at = s.records.lower_bound(prefix);
       at != s.records.end() && at->first.compare(0, prefix.size(), prefix) == 0; ++at) {
    // Keys sort as text, with "cam003;10" ahead of "cam003;2", so the whole run is looked at
    // instead of just its last key.
    const int n = KeyNumber(at->first, name);
    if (n > highest) highest = n;
  }
  const auto parked = s.parkedHighest.find(name);
  if (parked != s.parkedHighest.end() && parked->second > highest) highest = parked->second;
  return highest;
}

// The pointer leads into the stored record and ends with it, for example at the next save. Parked
// records are not found.
char* CMyAdoFile::GetLogValue(const char* name, int n) {
  if (!name) return nullptr;
  const std::string key = std::string(name) + ';' + std::to_string(n);
  const auto found = m_state->records.find(key);
  return found == m_state->records.end() ? nullptr : found->second.ValueBuffer();
}

int CMyAdoFile::FindStrHost(const char* text) {
  // The equals sign and comma make this match a whole value in any field: "80" finds "port=80,"
  // but not "port=8080,". Null or empty text finds any empty field.
  const std::string pattern = std::string("=") + (text ? text : "") + ",";
  for (const auto& entry : m_state->records) {
    if (std::strstr(entry.second.Value(), pattern.c_str())) return 1;
  }
  return 0;
}

// Puts the values in descending key order ahead of what out already holds. The result is 1 when
// out has any entry afterwards, even if this store added none.
int CMyAdoFile::GetAllValue(CStringArray* out) {
  if (!out) return 0;
  CStringArray front;
  for (auto at = m_state->records.rbegin(); at != m_state->records.rend(); ++at) {
    front.Add(at->second.Value());
  }
  out->InsertAt(0, &front);
  return out->IsEmpty() ? 0 : 1;
}

int CMyAdoFile::GetAllValue(CMapStringToOb* out, int remove) {
  State& s = *m_state;
  if (!out) return 0;
  for (const auto& entry : s.records) {
    CObject* previous = nullptr;
    auto* copy = new CItemData(entry.second);
    // The map owns its records through plain pointers, so the one about to be replaced is deleted
    // first.
    if (out->Lookup(entry.first.c_str(), previous)) delete previous;
    out->SetAt(entry.first.c_str(), copy);
  }
  if (remove && !s.records.empty()) {
    s.records.clear();
    s.changed = true;
  }
  return out->IsEmpty() ? 0 : 1;
}

// Returns 1 whether or not the record was there, and does not reach parked records.
int CMyAdoFile::DelValueIndex(const char* key, const char* /*unused*/, int n) {
  if (key && m_state->records.erase(NumberedKey(key, n)) > 0) m_state->changed = true;
  return 1;
}

int CMyAdoFile::UpdateSetValue(const char* key, const char* field, const char* newValue,
                               const char* /*path*/, int n) {
  State& s = *m_state;
  // An empty field name is refused because the loop below moves on by the length of the name.
  if (!key || !field || !*field || !newValue) return 0;
  const std::string oldKey = NumberedKey(key, n);
  const auto found = s.records.find(oldKey);
  if (found == s.records.end()) return 0;

  std::string newKey = oldKey;
  // The alias is also the record's key, so changing it renames the record. A name already held by
  // another record is refused.
  if (std::strstr(field, "dev_alias")) {
    newKey = NumberedKey(newValue, n);
    if (newKey.empty() || newKey.size() > CItemData::kMaxKeyLength) return 0;
    if (newKey != oldKey && s.records.count(newKey)) return 0;
  }

  const std::string value = found->second.Value();
  const std::string name = field;
  std::string old;
  FieldValue(value, name, &old);
  // Only a hit followed by exactly the old value is replaced. For tel set to 7, "tel=,port=80,"
  // has from "tel=," and to "tel=7,", which gives "tel=7,port=80,". Other hits are copied
  // unchanged.
  const std::string from = name + '=' + old + ',';
  const std::string to = name + '=' + newValue + ',';
  std::string result;
  size_t at = 0;
  for (size_t hit = FindField(value, name, at); hit != std::string::npos;
       hit = FindField(value, name, at)) {
    const bool whole = value.compare(hit, from.size(), from) == 0;
    const size_t end = whole ? hit + from.size() : hit + name.size();
    result.append(value, at, hit - at);
    result.append(whole ? to : name);
    at = end;
  }
  result.append(value, at, std::string::npos);
  // Length and content are checked before the map is touched, so a refused change leaves the
  // record as it was.
  if (result.size() > CItemData::kMaxValueLength) return 0;
  const CItemData updated(newKey.c_str(), result.c_str());
  if (!updated.IsStorable()) return 0;

  // A field that is absent or already has the value also returns 1, without marking the store
  // changed.
  if (result != value || newKey != oldKey) {
    s.records.erase(found);
    s.records[newKey] = updated;
    s.changed = true;
  }
  return 1;
}

char* CMyAdoFile::GetDataFromMap(CMapStringToOb* map, const char* key, int n) {
  if (!map || !key) return nullptr;
  CObject* object = nullptr;
  if (!map->Lookup(NumberedKey(key, n).c_str(), object)) return nullptr;
  CItemData* record = RecordOf(object);
  return record ? record->ValueBuffer() : nullptr;
}

void CMyAdoFile::DelItemSaveMap(CMapStringToOb* map, const char* key, int n) {
  if (!map || !key) return;
  const std::string name = NumberedKey(key, n);
  CObject* object = nullptr;
  if (!map->Lookup(name.c_str(), object)) return;
  // This drops just the map's pointer, so the record itself is deleted separately.
  map->RemoveKey(name.c_str());
  delete object;
}

void CMyAdoFile::FreeMapRecords(CMapStringToOb* map) {
  if (!map) return;
  for (POSITION at = map->GetStartPosition(); at;) {
    CString key;
    CObject* object = nullptr;
    // Moves to the next entry before the object is deleted. The map keeps the dead pointers until
    // RemoveAll.
    map->GetNextAssoc(at, key, object);
    delete object;
  }
  map->RemoveAll();
}

// Appends source to destination, creating it when missing. A failure can leave part of the copy
// behind, which SaveToFile deletes.
int CMyAdoFile::CopyDBFile(CString destination, CString source) {
  CFile out;
  if (!out.Open(destination, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate)) return 0;
  CFile in;
  if (!in.Open(source, CFile::modeRead | CFile::shareDenyNone)) return 0;
  try {
    out.SeekToEnd();
    std::vector<std::uint8_t> piece(kCopyPiece);
    for (unsigned got; (got = in.Read(piece.data(), kCopyPiece)) > 0;) out.Write(piece.data(), got);
  } catch (const CFileException&) {
    return 0;
  }
  return 1;
}

// The filter "cam003" takes "cam003" and "cam003;12", while "cam003;12" takes that one record
// only. "cam00" takes neither.
int CMyAdoFile::CmpKey(const char* filter, const char* key) {
  if (!filter || !key || !*filter || !*key) return 0;
  if (std::strcmp(filter, key) == 0) return 1;
  return NameOfKey(key) == filter ? 1 : 0;
}

void CMyAdoFile::SaveCache(CString /*path*/, CItemData* record, CFile* file) {
  if (!record || !file) return;
  file->SeekToEnd();
  CArchive archive(file, CArchive::store);
  Park(*record, archive);
  archive.Close();
}

// Takes over the map's records: they are written and freed, and the map is left empty.
void CMyAdoFile::SaveMap(CMapStringToOb* map, CArchive& archive) {
  WriteMap(map, archive);
  FreeMapRecords(map);
}

bool CMyAdoFile::IsChanged() const { return m_state->changed; }

bool CMyAdoFile::IsDamaged() const { return m_state->damaged; }
