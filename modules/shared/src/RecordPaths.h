#pragma once
#include <windows.h>

#include <string>

// Names and places of record files.
namespace camshared {

// A text that becomes one folder or file name: not empty, none of \ / : * ? " < > |, no "..",
// no control characters.
bool IsSafePathName(const std::string& name);

// "<root>Record\<name>\M<yyyymmdd_hhmmss>.avi", making both folders when missing. root gets a
// trailing backslash when it has none; an empty root means the current folder. Empty when the
// name is not safe or a folder cannot be made.
std::string MakeRecordPath(const std::string& root, const std::string& name, const SYSTEMTIME& time);

// A new file beside path (same folder, "M<yyyymmdd_hhmmss>.avi"), never an existing one.
std::string NextRecordPathBeside(const std::string& path, const SYSTEMTIME& time);

// The folder part of a path, with its trailing separator ("" for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
