#pragma once
// The client's ordered list of storage folders: the records "file0" .. "file10" of
// "Msg_db\device_param.db", each value a folder as typed (empty: a free place).
#include <vector>

#include "mfc/core/CString.h"

namespace catalogue {

constexpr int kStoragePathCount = 11;

// Always eleven entries; a missing record reads as empty.
std::vector<CString> ReadStoragePaths();
// Writes all eleven in one store write (missing entries as empty); false, nothing written,
// when the write failed or a path does not fit a record.
bool StoreStoragePaths(const std::vector<CString>& paths);
// The first non-empty path, in order; empty when there is none.
CString FirstStoragePath(const std::vector<CString>& paths);

}  // namespace catalogue
