/*
 * Asks the record store about each record file in turn and shows the bad ones in one warning box,
 * whose texts come from the language table.
 */
#include "app/RecordFileCheck.h"

#include "app/ClientMessageBox.h"
#include "devices/list/CDeviceRecords.h"
#include "app/AppGlobals.h"
#include "language/CLanguage.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "settings/SystemSettings.h"

namespace {

// A key without a text is returned itself, so the box still shows something.
CString LanguageText(const char* key) {
  const char* text = g_language.GetText(key);
  return text ? CString(text) : CString(key);
}

}  // namespace

std::vector<CString> UnreadableRecordFiles() {
  std::vector<CString> unreadable;
  for (const CString& path : {DeviceParamPath(), DeviceDbPath(), ScheduleDbPath(), AlarmLogDbPath()}) {
    const int found = CMyAdoFile::CheckFile(CPublicSet::m_pdbMutex, path);
    if (found == CMyAdoFile::kFileDamaged || found == CMyAdoFile::kFileUnreadable) unreadable.push_back(path);
  }
  return unreadable;
}

void ReportUnreadableRecordFiles(HWND owner) {
  const std::vector<CString> files = UnreadableRecordFiles();
  if (files.empty()) return;
  CString text = LanguageText("#0427");
  // Language texts hold a line break as the two characters backslash and n.
  text.Replace("\\n", "\r\n");
  for (const CString& path : files) text += "\r\n" + path;
  ClientMessageBox(owner, text, LanguageText("#0157"), MB_OK | MB_ICONWARNING);
}
