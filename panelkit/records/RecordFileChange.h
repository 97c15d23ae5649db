#pragma once
// One read-change-write of one record file under that file's lock: the store is read, the
// change runs on it, and the file is written back when the store changed. Callers that change
// several records at once use it so that the file holds either all of their changes or none.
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

}  // namespace panelkit
