#pragma once
// A temporary data folder for the catalogue's record files, the client's schedule tables
// emptied, and helpers to put records in and read them back through the record store.
#include <windows.h>

#include <string>

#include "RecordFolder.h"
#include "app/AppGlobals.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/RecordFileChange.h"
#include "EmptyScheduleTables.h"
#include "devices/list/CDeviceRecords.h"

// A language file's bytes: UTF-16 LE with its byte-order mark.
inline std::string Utf16File(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
  wide.resize(length - 1);
  return std::string("\xFF\xFE", 2) + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
}

class CatalogueFixture {
 public:

  bool Made() const { return records_.Made(); }
  const RecordFolder& Records() const { return records_; }

  static bool PutDevice(const char* key, const std::string& value) {
    return CPublicSet::SaveToDb(key, value.c_str(), DeviceDbPath()) != 0;
  }
  static bool PutSchedule(const char* key, const std::string& value) {
    // Numbered keys as the store writes them, so a fixture can leave gaps.
    return panelkit::ChangeRecordFile(ScheduleDbPath(), nullptr, [&](CMyAdoFile& store) {
             return store.SaveFileData(key, value.c_str());
           }) != 0;
  }
  // The value stored under key ("" when there is none).
  static std::string Device(const char* key) { return Value(key, DeviceDbPath()); }
  static std::string Schedule(const char* key) { return Value(key, ScheduleDbPath()); }
  static int RecordCount(const CString& path) { return CPublicSet::GetDbCount(nullptr, path); }

 private:
  static std::string Value(const char* key, const CString& path) {
    char value[600] = {};
    return CPublicSet::GetDataFromKey(key, value, path) ? value : "";
  }

  RecordFolder records_;
  EmptyScheduleTables tables_;
};
