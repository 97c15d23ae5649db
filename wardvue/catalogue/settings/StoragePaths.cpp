/*
 * Reads and writes a fixed number of storage folders, one record per place, so a folder's position
 * in the list is its key number. Reading and writing both build their keys with PathKey.
 */
#include "settings/StoragePaths.h"

#include <cstdio>

#include "panelkit/records/CItemData.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/RecordFileChange.h"
#include "settings/SystemSettings.h"

namespace catalogue {

namespace {

CString PathKey(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "file%i", i);
  return key;
}

}  // namespace

std::vector<CString> ReadStoragePaths() {
  std::vector<CString> paths;
  const CString file = DeviceParamPath();
  for (int i = 0; i < kStoragePathCount; ++i) {
    // The extra zeroed byte keeps a value of full size terminated.
    char value[CItemData::kValueSize + 1] = {};
    paths.push_back(CPublicSet::GetDataFromKey(PathKey(i), value, file) ? CString(value) : CString());
  }
  return paths;
}

bool StoreStoragePaths(const std::vector<CString>& paths) {
  return panelkit::ChangeRecordFile(
             DeviceParamPath(), nullptr,
             [&](CMyAdoFile& store) {
               for (int i = 0; i < kStoragePathCount; ++i) {
                 // A shorter list clears the remaining places; entries past the eleventh are
                 // ignored.
                 const CString value = i < static_cast<int>(paths.size()) ? paths[i] : CString();
                 // Returning 0 stops the change as failed, so the paths already set are not
                 // written back.
                 if (!store.SaveFileData(PathKey(i), value)) return 0;
               }
               return 1;
             },
             panelkit::WriteBack::kWhenChangedAndSucceeded) != 0;
}

CString FirstStoragePath(const std::vector<CString>& paths) {
  for (const CString& path : paths)
    if (!path.IsEmpty()) return path;
  return CString();
}

}  // namespace catalogue
