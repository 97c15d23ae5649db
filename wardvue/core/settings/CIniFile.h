#pragma once
// The client's small INI reader, for "Wardvue.ini" and the language file: the file's lines in
// memory, looked up by whole section and whole key. Sections are "[name]" lines; a key line is
// "key=value" whose text before the first '=', trimmed, is the key. Lines holding "//" are
// comments wherever the "//" stands.
//
// With write-back, a file whose lines were changed through SetValue is written again when the
// object closes, through a temporary file that replaces the old one in one move; a file that
// was only read is never touched.
#include <string>
#include <vector>

#include "mfc/core/CString.h"

class CIniFile {
 public:
  explicit CIniFile(bool writeBack = false);
  ~CIniFile();
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  // Reads the file's lines; FALSE (and no lines) when it cannot be read. A UTF-8 byte-order
  // mark at the start is skipped.
  bool Open(const char* path);
  // Takes the lines of a text already in memory (never written back).
  void OpenText(const std::string& text);
  bool IsLoaded() const { return loaded_; }

  // The text after the key line's first '=', untrimmed; FALSE, value unchanged, when the section
  // or the key is missing.
  bool GetValue(const char* section, const char* key, CString& value) const;
  // The numbers of the section's lines that hold '=' and are not comments; their count.
  int GetSectionLines(const char* section, std::vector<int>& lines) const;
  const CString& GetLine(int number) const { return lines_.at(static_cast<size_t>(number)); }
  int GetLineCount() const { return static_cast<int>(lines_.size()); }

  // Sets "key=value": the key's line is replaced; a missing key is added at the end of its
  // section, a missing section at the end of the file. Changes nothing when the line is the same.
  void SetValue(const char* section, const char* key, const char* value);

  // Writes a changed file back now (also done on closing). FALSE when the write failed; the old
  // file then stays as it was.
  bool Flush();

 private:
  // Index of the section's header line, or -1.
  int FindSection(const char* section) const;
  // Index of the key's line within the section that starts after header, or -1; *end receives
  // the index just past the section's last line.
  int FindKey(int header, const char* key, int* end) const;

  bool writeBack_;
  bool loaded_ = false;
  bool changed_ = false;
  std::string path_;
  std::vector<CString> lines_;
};
