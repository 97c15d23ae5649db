// CPublicSet's database methods: one read-change-write of one record file each, holding the
// file's lock from before the read until after the write.
#include <cstring>
#include <string>

#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CRecordFileLock.h"
#include "panelkit/records/FieldText.h"
#include "panelkit/records/RecordFileChange.h"

namespace {

template <typename Change>
int ReadChangeWrite(const char* path, const char* filter, Change change) {
  // Pure reads take this road too: nothing is written unless the store reports a change, and the
  // answer turns to 0 when a needed write fails.
  return panelkit::ChangeRecordFile(path, filter, change);
}

}  // namespace

int CPublicSet::InsertDb(const char* key, const char* value, const char* path) {
  // A ';' in the key would make it look like a numbered record: "cam;2" parses as number 2 of
  // "cam".
  if (!key || !*key || !panelkit::IsFieldText(key)) return 0;
  return ReadChangeWrite(path, key, [&](CMyAdoFile& store) { return store.SaveLog(key, value); });
}

int CPublicSet::InsertDbMap(CStringArray* values, const char* path) {
  // Nothing to store counts as success, before the path is looked at.
  if (!values || values->IsEmpty()) return 1;
  return ReadChangeWrite(path, nullptr, [&](CMyAdoFile& store) {
    int result = 1;
    for (int i = values->GetSize() - 1; i >= 0; --i) {
      const CString text = values->GetAt(i);
      const CString alias = GetFieldValue("dev_alias", text);
      const bool usable = !alias.IsEmpty() && panelkit::IsFieldText(alias);
      // One refused text turns the answer to 0 but does not stop the loop. The default write-back
      // ignores that answer, so changes made by the other texts still go to the file.
      if (!usable || !store.SaveLog(alias, text)) result = 0;
    }
    return result;
  });
}

int CPublicSet::GetDbCount(const char* name, const char* path) {
  return ReadChangeWrite(path, name, [&](CMyAdoFile& store) { return store.GetLogCount(name); });
}

char* CPublicSet::GetValueIndex(const char* name, int n, const char* path) {
  // The store ends with the call, so the value is copied out. Each thread has its own buffer: the
  // returned text lasts until the same thread's next successful call, and values over 511 bytes
  // are cut.
  thread_local char copy[512];
  bool found = false;
  ReadChangeWrite(path, name, [&](CMyAdoFile& store) {
    const char* value = store.GetLogValue(name, n);
    if (value) {
      const size_t length = strnlen(value, sizeof copy - 1);
      std::memcpy(copy, value, length);
      copy[length] = '\0';
      found = true;
    }
    // This answer is dropped; found tells the caller whether a value was copied.
    return 1;
  });
  return found ? copy : nullptr;
}

int CPublicSet::GetDataFromKey(const char* key, char* out, const char* path) {
  return ReadChangeWrite(path, key, [&](CMyAdoFile& store) { return store.GetFileData(key, out); });
}

int CPublicSet::SaveToDb(const char* key, const char* value, const char* path) {
  if (!key || !panelkit::IsFieldText(key)) return 0;
  return ReadChangeWrite(path, key, [&](CMyAdoFile& store) { return store.SaveFileData(key, value); });
}

int CPublicSet::CheckHostAddr(const char* text, const char* path) {
  return ReadChangeWrite(path, nullptr, [&](CMyAdoFile& store) { return store.FindStrHost(text); });
}

int CPublicSet::GetAllValue(CStringArray* out, const char* path, const char* filter) {
  return ReadChangeWrite(path, filter, [&](CMyAdoFile& store) { return store.GetAllValue(out); });
}

int CPublicSet::GetAllValue(CMapStringToOb* out, const char* path, const char* filter, int remove) {
  return ReadChangeWrite(path, filter,
                         [&](CMyAdoFile& store) { return store.GetAllValue(out, remove); });
}

int CPublicSet::DelValueIndex(const char* key, const char* path, int n) {
  return ReadChangeWrite(path, key,
                         [&](CMyAdoFile& store) { return store.DelValueIndex(key, path, n); });
}

int CPublicSet::UpdateSetValue(const char* key, const char* field, const char* newValue,
                               const char* path, int n) {
  // A ',' in the new value would end the field early: "a,port=1" would read back as "a" plus a
  // second field.
  if (!newValue || !panelkit::IsFieldText(newValue)) return 0;
  return ReadChangeWrite(path, key, [&](CMyAdoFile& store) {
    return store.UpdateSetValue(key, field, newValue, path, n);
  });
}

int CPublicSet::DeleteAllData(const char* path) {
  if (!m_pdbMutex || !path) return 0;
  // Taken before the check, so no other holder of this lock can change the file between check and
  // write.
  CRecordFileLock lock(m_pdbMutex, path);
  // A file the store cannot read whole is never written over, not even to empty it.
  const int found = CMyAdoFile::CheckFile(m_pdbMutex, path);
  if (found == CMyAdoFile::kFileDamaged || found == CMyAdoFile::kFileUnreadable) return 0;
  // No ReadOutFile here: the store stays without records, and saving it empties the file.
  CMyAdoFile store(m_pdbMutex);
  return store.SaveToFile(path);
}
