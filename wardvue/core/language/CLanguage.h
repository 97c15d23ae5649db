#pragma once
// The client's language table: language keys ("#" and four digits, or "#Dev_" and a series
// letter) mapped to their texts from "LangWard.ini" (UTF-16 LE with its byte-order mark, read
// in memory into UTF-8) or, when that file is missing, from the built-in English copy (the
// program's resource of type "INI"). A key the file does not give readably (a damaged, cut or
// older file) keeps its built-in English text. Filled once on the UI thread at start-up; read
// by any thread afterwards.
#include <windows.h>

#include <string>
#include <unordered_map>

#include "mfc/core/CString.h"

class CLanguage {
 public:
  explicit CLanguage(char prefix = '$');

  // Fills the table from folder + fileName, or from the built-in copy (resource resourceId of
  // type "INI") when the file is missing or cannot be opened. A file without the byte-order mark
  // gives no texts of its own, nor does a line whose text is empty or holds a control
  // character or a broken UTF-16 character. Mode 2 reads section "Lang"; mode 1 the section that "CurrentLang"
  // of "Lang" names. FALSE only for an empty folder or name.
  BOOL Load(const char* folder, const char* fileName, int resourceId, int mode);

  // The key's text: the file's, else the built-in copy's; the key itself while the table is
  // switched off; null for a null key or one neither holds.
  const char* GetText(const char* key) const;
  // The key's text for use as a printf format: a translation whose conversions differ from
  // those of the built-in text of the key (count, order or kind) is not used, the built-in
  // text is. Never null.
  CString GetFormat(const char* key) const;

  // Replaces the text of the window (when includeSelf) and of each direct child that begins
  // with the prefix and holds at most 127 characters by its translation (empty when unknown).
  void TranslateWindow(HWND window, BOOL includeSelf) const;

  void SetPrefix(char prefix) { prefix_ = prefix; }
  char GetPrefix() const { return prefix_; }
  void SetOn(int on) { on_ = on; }
  const CString& GetName() const { return name_; }
  const CString& GetFolder() const { return folder_; }

  // Where the built-in copy is looked for; the program's own module by default.
  void SetResourceModule(HMODULE module) { resourceModule_ = module; }

 private:
  using Table = std::unordered_map<std::string, std::string>;
  // Reads section lines of text into table (and the language name when asked).
  void Parse(const std::string& text, int mode, Table& table, bool takeName);
  std::string BuiltInText(int resourceId) const;
  void TranslateOne(HWND window) const;

  int on_ = 1;
  char prefix_;
  CString name_;
  CString folder_;
  Table texts_;
  Table builtIn_;  // the built-in copy: the reference for texts used as formats
  HMODULE resourceModule_ = nullptr;
};

// The printf conversions of a format in order, one letter each for the kind of argument they
// take (an int, a double, a text, ...), with length modifiers; "%%" takes none. An "n"
// conversion is never accepted: a format holding one gives "!".
std::string FormatConversions(const char* format);
