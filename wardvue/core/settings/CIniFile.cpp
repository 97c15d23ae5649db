/*
 * Keeps an INI text as a list of lines and answers each lookup by scanning them again, first for
 * the section header and then for the key below it. Open reads the file and hands its text to
 * OpenText, which does the splitting. SetValue edits the same list and marks it changed, and Flush
 * writes it out only when write-back is on, a load succeeded, something changed and a path is
 * known. Untouched lines keep their text, comments included.
 */
#include "settings/CIniFile.h"

#include <windows.h>

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string WithoutLeadingBlanks(const CString& line) {
  const std::string& text = line.Str();
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
}

// A value can turn its line into a comment too: "path=a//b" is skipped by key lookups.
bool IsComment(const std::string& line) { return line.find("//") != std::string::npos; }

// "[name]" with blanks allowed inside the brackets; anything after the ']' is ignored.
bool IsHeaderOf(const std::string& line, const char* section) {
  if (line.empty() || line[0] != '[') return false;
  const size_t close = line.find(']');
  // Blanks inside the brackets are trimmed and case matters: "[ Main ]" matches "Main" but not
  // "main".
  return close != std::string::npos && Trimmed(line.substr(1, close - 1)) == section;
}

// The key of a "key=value" line, or false when it has no '='.
bool KeyOf(const std::string& line, std::string* key) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  *key = Trimmed(line.substr(0, equals));
  return true;
}

}  // namespace

CIniFile::CIniFile(bool writeBack) : writeBack_(writeBack) {}

// The result of this last write is lost; call Flush first when a failure must be noticed.
CIniFile::~CIniFile() { Flush(); }

// State is reset before the file is opened, so a failed call leaves no lines from an earlier file.
// Changes not yet flushed are dropped as well.
bool CIniFile::Open(const char* path) {
  path_ = path ? path : "";
  lines_.clear();
  loaded_ = false;
  changed_ = false;
  HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  bool ok = true;
  // A successful read of zero bytes marks the end of the file; a failed read ends the loop with ok
  // false, and the partial text is discarded.
  while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0) {
    text.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) return false;
  // Left in place, the mark would stand before the first '[' and hide that header from
  // FindSection.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  OpenText(text);
  return true;
}

void CIniFile::OpenText(const std::string& text) {
  lines_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // Drops the '\r' of a CRLF ending, so "a\r\nb\n" and "a\nb" both give the lines "a" and "b".
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines_.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
  loaded_ = true;
  changed_ = false;
}

int CIniFile::FindSection(const char* section) const {
  if (!section) return -1;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string line = WithoutLeadingBlanks(lines_[i]);
    if (line.compare(0, 2, "//") == 0) continue;
    // The first matching header wins; a later section of the same name is not searched.
    if (IsHeaderOf(line, section)) return static_cast<int>(i);
  }
  return -1;
}

int CIniFile::FindKey(int header, const char* key, int* end) const {
  int found = -1;
  size_t i = static_cast<size_t>(header) + 1;
  for (; i < lines_.size(); ++i) {
    const std::string line = WithoutLeadingBlanks(lines_[i]);
    if (!line.empty() && line[0] == '[') break;
    std::string name;
    // The first of duplicate keys is kept, but the scan runs on because end must still reach the
    // next header. With the header at 2 and the next one at 5, end is 5.
    if (found < 0 && !line.empty() && !IsComment(line) && KeyOf(line, &name) && name == key) {
      found = static_cast<int>(i);
    }
  }
  if (end) *end = static_cast<int>(i);
  return found;
}

bool CIniFile::GetValue(const char* section, const char* key, CString& value) const {
  if (!key) return false;
  const int header = FindSection(section);
  if (header < 0) return false;
  const int line = FindKey(header, key, nullptr);
  if (line < 0) return false;
  const std::string& text = lines_[static_cast<size_t>(line)].Str();
  // FindKey accepts only lines with '=', so find succeeds here. "a = b" yields " b", leading blank
  // included.
  value = text.substr(text.find('=') + 1);
  return true;
}

int CIniFile::GetSectionLines(const char* section, std::vector<int>& lines) const {
  const int header = FindSection(section);
  if (header < 0) return 0;
  int count = 0;
  for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
    const std::string line = WithoutLeadingBlanks(lines_[i]);
    if (!line.empty() && line[0] == '[') break;
    if (line.empty() || IsComment(line) || line.find('=') == std::string::npos) continue;
    // Numbers are appended without clearing the caller's vector, while the returned count covers
    // this call only.
    lines.push_back(static_cast<int>(i));
    ++count;
  }
  return count;
}

// A null value is written as an empty one, giving "key=".
void CIniFile::SetValue(const char* section, const char* key, const char* value) {
  if (!section || !key) return;
  const CString line = CString(key) + "=" + (value ? value : "");
  int header = FindSection(section);
  if (header < 0) {
    lines_.emplace_back(CString("[") + section + "]");
    lines_.push_back(line);
    changed_ = true;
    return;
  }
  int end = 0;
  const int found = FindKey(header, key, &end);
  if (found >= 0) {
    // Returning before changed_ is set spares the file a rewrite when the value is already there.
    if (lines_[static_cast<size_t>(found)] == line) return;
    lines_[static_cast<size_t>(found)] = line;
  } else {
    // After the section's last line that is not blank, so blank lines between sections stay.
    int at = end;
    while (at > header + 1 && WithoutLeadingBlanks(lines_[static_cast<size_t>(at - 1)]).empty()) --at;
    // Insertion moves the following lines down by one, so numbers taken earlier from
    // GetSectionLines may no longer fit.
    lines_.insert(lines_.begin() + at, line);
  }
  changed_ = true;
}

bool CIniFile::Flush() {
  // Having nothing to write counts as success.
  if (!writeBack_ || !loaded_ || !changed_ || path_.empty()) return true;
  std::string text;
  // Every line ends in CRLF on disk, even if the file was read with bare '\n' endings.
  for (const CString& line : lines_) text += line.Str() + "\r\n";
  // The temporary file sits beside the target, so the final move stays a rename within one folder.
  const std::string temporary = path_ + ".new";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                     written == text.size() && FlushFileBuffers(file);
  // Closed before the move, since the handle was opened without sharing and would block the
  // rename.
  CloseHandle(file);
  if (!wrote || !MoveFileExA(temporary.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    // changed_ stays set, so a later Flush or the destructor tries again.
    return false;
  }
  changed_ = false;
  return true;
}
