#pragma once
// The index of the days on which record files exist under the record folder. Start-up builds
// it once the main window shows; the settings dialog rebuilds it when the storage folder changes.
// This is the entry point only: the index itself comes with the record supervisor.
class CRecordIndex {
 public:
  // Builds the index from the record folder ("<storage>\Record" or "<program>Record").
  void Load(const char* recordFolder);
  void Clear();
};

extern CRecordIndex g_recordIndex;
