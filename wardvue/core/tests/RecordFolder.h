#pragma once
// A temporary data folder with its "Msg_db" record folder, made the client's data folder for
// the record store (and its lock) for as long as the object lives.
#include <windows.h>

#include <memory>
#include <string>

#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"

class RecordFolder {
 public:
  RecordFolder() : folder_(dir_.Path().substr(0, dir_.Path().size() - 1)) {
    made_ = CreateDirectoryA((folder_ + "\\Msg_db").c_str(), nullptr) != FALSE;
    CPublicSet::Init(folder_.c_str());
    CPublicSet::m_pdbMutex = &locks_;
    g_baseFolder = folder_.c_str();
  }
  ~RecordFolder() { CPublicSet::m_pdbMutex = nullptr; }
  RecordFolder(const RecordFolder&) = delete;
  RecordFolder& operator=(const RecordFolder&) = delete;

  // Makes every later write of the record file at path fail, as a full or read-only disk
  // would: the store writes "<file>.new" before it replaces the file, and a folder of that name
  // stands in its way. Reads are not touched.
  static bool BlockWrites(const char* path) { return CreateDirectoryA((std::string(path) + ".new").c_str(), nullptr) != FALSE; }
  static void UnblockWrites(const char* path) { RemoveDirectoryA((std::string(path) + ".new").c_str()); }

  bool Made() const { return made_; }
  const std::string& Folder() const { return folder_; }
  const testing_support::TempDir& Dir() const { return dir_; }

 private:
  testing_support::TempDir dir_;
  std::string folder_;
  DB_HMUTEX locks_;
  bool made_ = false;
};
