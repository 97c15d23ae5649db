#pragma once
// One read-change-write of one record file under that file's lock: the store is read, the
// change runs on it, and the file is written back when the store changed. Callers that change
// several records at once use it so that the file holds either all of their changes or none;
// a change that spans two files uses ChangeRecordFilesTogether.
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CRecordFileLock.h"

namespace panelkit {

enum class WriteBack {
  kWhenChanged,            // whatever change answered
  kWhenChangedAndSucceeded  // nothing is written when change answered 0
};

// change(CMyAdoFile&) -> int. The result is change's, or 0 when the write failed (the old file
// then stays). 0 without the client's locks or a path.
template <typename Change>
int ChangeRecordFile(const char* path, const char* filter, Change change,
                     WriteBack when = WriteBack::kWhenChanged) {
  if (!CPublicSet::m_pdbMutex || !path) return 0;
  CRecordFileLock lock(CPublicSet::m_pdbMutex, path);
  CMyAdoFile store(CPublicSet::m_pdbMutex);
  store.ReadOutFile(path, filter, 0);
  const int result = change(store);
  if (when == WriteBack::kWhenChangedAndSucceeded && !result) return 0;
  if (store.IsChanged() && !store.SaveToFile(path)) return 0;
  return result;
}

// Two record files changed as one: first(CMyAdoFile&) and second(CMyAdoFile&) both run on their
// stores before anything is written; then the first file is written and the second, and when
// the second cannot be written the first gets its old records back. Both files' locks are held
// throughout, the first file's taken first. 1 when both changes answered non-zero and every
// changed file was written; 0 (nothing changed on disk) otherwise.
template <typename First, typename Second>
int ChangeRecordFilesTogether(const char* firstPath, First first, const char* secondPath, Second second) {
  DB_HMUTEX* const locks = CPublicSet::m_pdbMutex;
  if (!locks || !firstPath || !secondPath) return 0;
  CRecordFileLock firstLock(locks, firstPath);
  CRecordFileLock secondLock(locks, secondPath);
  CMyAdoFile firstStore(locks), secondStore(locks);
  firstStore.ReadOutFile(firstPath, nullptr, 0);
  secondStore.ReadOutFile(secondPath, nullptr, 0);
  if (!first(firstStore) || !second(secondStore)) return 0;
  const bool firstChanged = firstStore.IsChanged();
  CMyAdoFile firstBefore(locks);
  if (firstChanged) {
    firstBefore.ReadOutFile(firstPath, nullptr, 0);
    if (!firstStore.SaveToFile(firstPath)) return 0;
  }
  if (secondStore.IsChanged() && !secondStore.SaveToFile(secondPath)) {
    if (firstChanged) firstBefore.SaveToFile(firstPath);
    return 0;
  }
  return 1;
}

}  // namespace panelkit
