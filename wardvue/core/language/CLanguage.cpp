/*
 * Holds the interface texts by key and puts them into windows. Load fills two tables through
 * Parse: builtIn_ from the module's resource, and texts_ from the language file or, when that
 * cannot be read, from the resource again. GetText looks in texts_ first and falls back to
 * builtIn_. GetFormat also requires that a text read the same printf arguments as the built-in
 * one, and TranslateWindow replaces window texts that begin with the prefix.
 */
#include "language/CLanguage.h"

#include <cstring>
#include <vector>

#include "mfc/core/TextEdge.h"
#include "settings/CIniFile.h"

namespace {

constexpr int kMaxTranslatedLength = 127;

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

// False also when a read fails midway; bytes may then hold part of the file, which Load drops in
// favour of the built-in text.
bool ReadWholeFile(const std::string& path, std::string* bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0) bytes->append(buffer, got);
  CloseHandle(file);
  return ok;
}

// UTF-16 LE after its byte-order mark, as UTF-8; empty without the mark.
std::string Utf8OfLanguageFile(const std::string& bytes) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xFE) {
    return std::string();
  }
  // Whole 16-bit units after the two-byte mark; an odd last byte is dropped.
  const size_t units = (bytes.size() - 2) / 2;
  std::vector<wchar_t> wide(units);
  if (units) std::memcpy(wide.data(), bytes.data() + 2, units * 2);
  return AfxUtf8(wide.data(), static_cast<int>(units)).Str();
}

// A text as the file gives it can be shown: not empty (as a line cut after its "=" is), no
// character the conversion from UTF-16 had to replace (a broken surrogate pair) and no control
// character but the tab.
bool IsReadableText(const std::string& text) {
  if (text.empty() || text.find("\xEF\xBF\xBD") != std::string::npos) return false;
  for (const char c : text) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // for control characters without this cast.
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
  }
  return true;
}

// Classes of printf argument: what matters is what the conversion reads from the arguments.
char ConversionKind(char conversion) {
  switch (conversion) {
    // %c belongs here because a char argument is passed as an int.
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c': return 'i';
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': return 'f';
    case 's': return 's';
    case 'p': return 'p';
    default: return 0;
  }
}

}  // namespace

// Gives one mark per argument read, in order, with its length modifier: "%s: %5.1f%%" gives "sf",
// "%*d" gives "ii" and "%I64d" gives "I64i". Equal results mean that two formats read the same
// arguments; "!" marks a format that must not be used.
std::string FormatConversions(const char* format) {
  std::string kinds;
  if (!format) return kinds;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0'", *p)) ++p;
    if (*p == '*') { kinds += 'i'; ++p; } else { while (*p >= '0' && *p <= '9') ++p; }
    if (*p == '.') {
      ++p;
      if (*p == '*') { kinds += 'i'; ++p; } else { while (*p >= '0' && *p <= '9') ++p; }
    }
    std::string length;
    while (*p && std::strchr("hlLqjztI", *p)) {
      length += *p;
      ++p;
      if (length.back() == 'I') {  // I32 / I64
        while (*p >= '0' && *p <= '9') length += *p++;
      }
    }
    // A lone % at the end arrives here with the terminating zero, which has no kind, so it gives
    // "!" as well.
    const char kind = ConversionKind(*p);
    if (!kind) return "!";  // %n, or a conversion that reads who knows what
    kinds += length + kind;
    if (!*p) break;
  }
  return kinds;
}

CLanguage::CLanguage(char prefix) : prefix_(prefix) {}

// FALSE only for a missing folder or file name; an unreadable file is no failure, as the built-in
// text takes its place. Both tables are emptied first, so nothing of the previous language stays.
BOOL CLanguage::Load(const char* folder, const char* fileName, int resourceId, int mode) {
  if (!folder || !*folder || !fileName || !*fileName) return FALSE;
  folder_ = folder;
  if (folder_[folder_.GetLength() - 1] != '\\') folder_ += '\\';
  texts_.clear();
  builtIn_.clear();
  name_.Empty();

  const std::string builtIn = BuiltInText(resourceId);
  Parse(builtIn, mode, builtIn_, false);

  std::string bytes;
  if (ReadWholeFile((folder_ + fileName).Str(), &bytes)) {
    // A file without the byte-order mark gives an empty text here, and GetText then answers from
    // builtIn_.
    Parse(Utf8OfLanguageFile(bytes), mode, texts_, true);
  } else {
    Parse(builtIn, mode, texts_, true);
  }
  return TRUE;
}

// A null resourceModule_ means the program's own module. The length comes from SizeofResource
// because resource data need not end in a zero.
std::string CLanguage::BuiltInText(int resourceId) const {
  HMODULE module = resourceModule_ ? resourceModule_ : GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), "INI");
  if (!found) return std::string();
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return std::string();
  return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

// Mode 1 reads the section that CurrentLang in [Lang] names: "CurrentLang=English" leads to
// [English]. Other modes read [Lang] itself, and mode 2 takes the language's name from its Name
// line. Only the call for texts_ sets the name.
void CLanguage::Parse(const std::string& text, int mode, Table& table, bool takeName) {
  CIniFile ini;
  ini.OpenText(text);
  CString section = "Lang";
  if (mode == 1) {
    CString current;
    if (!ini.GetValue("Lang", "CurrentLang", current)) return;
    current.TrimLeft();
    current.TrimRight();
    section = current;
    if (takeName) name_ = current;
  }
  std::vector<int> lines;
  ini.GetSectionLines(section, lines);
  for (int number : lines) {
    const std::string& line = ini.GetLine(number).Str();
    const size_t equals = line.find('=');
    const std::string key = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    // A later line with the same key wins. An unreadable value is left out, which lets GetText
    // fall back to the built-in text.
    if (!key.empty() && key[0] == prefix_ && IsReadableText(value)) table[key] = value;
    if (takeName && mode == 2 && key == "Name") name_ = value;
  }
}

// The result points into a table and is good until the next Load; with translation off it is the
// caller's own key. Null when neither table has the key.
const char* CLanguage::GetText(const char* key) const {
  if (!on_) return key;
  if (!key) return nullptr;
  const auto found = texts_.find(key);
  if (found != texts_.end()) return found->second.c_str();
  // A damaged or older file that lacks the key: the built-in English, as without a file.
  const auto builtIn = builtIn_.find(key);
  return builtIn == builtIn_.end() ? nullptr : builtIn->second.c_str();
}

// With "%d of %d" built in, a file's "%s of %d" gives "si" against "ii", so the built-in format is
// returned. For a key that is not built in, only a text without conversions passes.
CString CLanguage::GetFormat(const char* key) const {
  const auto reference = key ? builtIn_.find(key) : builtIn_.end();
  const char* builtIn = reference == builtIn_.end() ? "" : reference->second.c_str();
  const char* text = GetText(key);
  if (!text) return builtIn;
  const std::string conversions = FormatConversions(text);
  // "!" needs its own test: two unusable formats would compare equal.
  if (conversions == "!" || conversions != FormatConversions(builtIn)) return builtIn;
  return text;
}

void CLanguage::TranslateOne(HWND window) const {
  // The buffer takes one character more than the limit, so a longer text comes back as 128 and is
  // left alone instead of being looked up cut short.
  wchar_t wide[kMaxTranslatedLength + 2] = {};
  const int length = GetWindowTextW(window, wide, kMaxTranslatedLength + 2);
  if (length <= 0 || length > kMaxTranslatedLength) return;
  const CString text = AfxUtf8(wide, length);
  if (text[0] != prefix_) return;
  const char* translated = GetText(text);
  // A key that neither table knows leaves the window's text empty.
  SetWindowTextW(window, AfxWide(translated ? translated : "").c_str());
}

// Reaches the window's direct children only; controls inside a child need a call for that child.
void CLanguage::TranslateWindow(HWND window, BOOL includeSelf) const {
  if (!IsWindow(window)) return;
  if (includeSelf) TranslateOne(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    TranslateOne(child);
  }
}
