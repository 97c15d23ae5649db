/*
 * Builds paths and command text from plain values; the disk is consulted through the caller's
 * exists callback, and no folder is created here. RecordFilePath and SnapshotFilePath trim the
 * root, add the dated part and hand the result to UniqueName, whose empty result means that no
 * free name was found.
 */
#include "RecordNames.h"

#include <cstdio>
#include <cstring>

namespace tolvakit {

namespace {

bool FolderNameCharacter(unsigned char c) {
  // The range test comes first because strchr would also find the terminating zero; bytes from
  // 0x80 up pass, so UTF-8 text survives.
  return c >= 0x20 && c != 0x7F && !std::strchr("\\/:*?\"<>|", c);
}

std::string WithoutTrailingSlash(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

std::string HostFolderText(const std::string& host, int port) {
  std::string text;
  for (unsigned char c : host)
    if (FolderNameCharacter(c)) text += static_cast<char>(c);
  char number[24];
  std::snprintf(number, sizeof number, "(%d)", port);
  return text + number;
}

std::string DatedText(const std::tm& when, int dateOrder, const char* separator) {
  const char* format = dateOrder == kYearFirst ? "%Y-%m-%d" : dateOrder == kDayFirst ? "%d-%m-%Y" : "%m-%d-%Y";
  char date[32];
  char time[32];
  std::strftime(date, sizeof date, format, &when);
  // Underscores, since a colon cannot stand in a file name.
  std::strftime(time, sizeof time, "%H_%M_%S", &when);
  return std::string(date) + separator + time;
}

std::string UniqueName(const std::string& base, const std::string& suffix, const std::string& extension,
                       const FileExists& exists) {
  std::string name = base + suffix + extension;
  // The loop tests the plain name, then (1) to (99): n is 100 when "(99)" has been found taken,
  // and the empty string is returned.
  for (int n = 1; exists(name); ++n) {
    if (n > 99) return std::string();
    name = base + "(" + std::to_string(n) + ")" + suffix + extension;
  }
  return name;
}

std::string RecordFilePath(const std::string& root, int viewIndex, const std::string& host, int port,
                           const std::tm& when, int dateOrder, int kind, bool h264,
                           const FileExists& exists) {
  char view[16];
  std::snprintf(view, sizeof view, "%02d_", viewIndex + 1);
  // The backslash given as separator makes the date a folder of its own, with the time starting
  // the file name.
  const std::string base = WithoutTrailingSlash(root) + "\\" + view + HostFolderText(host, port) + "\\" +
                           DatedText(when, dateOrder, "\\");
  const char* suffix = kind == kRecordAlarm ? "_Alarm" : kind == kRecordSchedule ? "_Schedule" : "";
  return UniqueName(base, suffix, h264 ? ".mp4" : ".avi", exists);
}

std::string SnapshotFilePath(const std::string& folder, const std::tm& when, int dateOrder,
                             const FileExists& exists) {
  return UniqueName(WithoutTrailingSlash(folder) + "\\" + DatedText(when, dateOrder, " "), "", ".jpg", exists);
}

std::string FolderOnDrive(const std::string& folder, const std::string& windowsFolder) {
  const bool hasDrive = folder.size() >= 2 && folder[1] == ':';
  const bool isShare = folder.compare(0, 2, "\\\\") == 0;
  if (hasDrive || isShare || windowsFolder.size() < 2) return folder;
  const std::string drive = windowsFolder.substr(0, 2);
  // With C:\Windows, both "Snaps" and "\Snaps" become C:\Snaps.
  return drive + (folder.empty() || folder[0] == '\\' ? "" : "\\") + folder;
}

std::string ExplorerCommand(const std::string& folder) {
  std::string quoted;
  for (char c : folder)
    if (c != '"') quoted += c;  // a quote cannot be part of a folder name; never let it end ours
  return "Explorer.exe \"" + quoted + "\"";
}

}  // namespace tolvakit
