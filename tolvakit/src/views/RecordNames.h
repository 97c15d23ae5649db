#pragma once
// Names of a view's recordings and snapshots: folders per view and camera, dated file names in
// the wall's date order with a numbered suffix when a name is taken, and the Explorer command
// that opens a folder.
#include <ctime>
#include <functional>
#include <string>

namespace tolvakit {

enum DateOrder { kYearFirst = 0, kDayFirst = 2, kMonthFirst = 1 };  // any other value: month first

enum RecordKind { kRecordManual = 1, kRecordAlarm = 2, kRecordSchedule = 3 };

using FileExists = std::function<bool(const std::string& path)>;

// The camera's host and port as one folder-name element: "host(port)" without the characters a
// folder name cannot hold (\ / : * ? " < > | and control characters).
std::string HostFolderText(const std::string& host, int port);
// "%Y-%m-%d" and "%H_%M_%S" joined by separator, in the date order.
std::string DatedText(const std::tm& when, int dateOrder, const char* separator);
// base + suffix + extension, or, when that exists, base + "(n)" + suffix + extension with n
// from 1 to 99; empty when all hundred names exist.
std::string UniqueName(const std::string& base, const std::string& suffix,
                       const std::string& extension, const FileExists& exists);
// <root>\<view from 1, two digits>_<host(port)>\<date>\<time>[(n)][_Alarm|_Schedule].avi|.mp4
std::string RecordFilePath(const std::string& root, int viewIndex, const std::string& host, int port,
                           const std::tm& when, int dateOrder, int kind, bool h264,
                           const FileExists& exists);
// <folder>\<date> <time>[(n)].jpg
std::string SnapshotFilePath(const std::string& folder, const std::tm& when, int dateOrder,
                             const FileExists& exists);
// A folder without a drive letter (or share) is placed on the drive of windowsFolder.
std::string FolderOnDrive(const std::string& folder, const std::string& windowsFolder);
// The command line that opens folder in the Explorer, the folder quoted.
std::string ExplorerCommand(const std::string& folder);

}  // namespace tolvakit
