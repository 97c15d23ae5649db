/*
 * Turns the raw answer of a device search into a row for the device table. CopySearchResult first
 * copies the bounded texts out of the callback's block, so that MakeFoundRow can work later
 * without the block. MakeFoundRow then drops unusable or repeated addresses, and has
 * CleanFoundName make a valid, unused device name.
 */
#include "records/SearchResults.h"

#include <cstring>

#include "DeviceCallbackBlocks.h"
#include "HSeriesBlocks.h"
#include "records/CatalogueChecks.h"

namespace catalogue {

namespace {

// The length of text up to its first zero byte, reading at most size bytes.
size_t BoundedLength(const char* text, size_t size) {
  const void* end = std::memchr(text, 0, size);
  return end ? static_cast<size_t>(static_cast<const char*>(end) - text) : size;
}

// A fixed field of a search record: it need not end with a zero byte.
CString FieldText(const char* field, size_t size) {
  return BoundedText(std::string(field, BoundedLength(field, size)).c_str(), kMaxAnswerText);
}

// Cuts at most maxBytes of UTF-8 text without splitting a character.
std::string CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte cut off; while it is a continuation byte, the cut would split a
  // character and moves back. A 4-byte "abé" cut to 3 bytes would end inside the "é", so "ab" is
  // left.
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool IsReservedOrBad(const std::string& name) { return !IsValidDeviceName(name.c_str()); }

std::string TrimEdges(std::string name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '.')) name.erase(0, 1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name;
}

}  // namespace

// Control characters go before the cut, so they use up none of maxBytes. Bytes from 0x80 up stay,
// which keeps UTF-8 characters whole. Null gives an empty text.
CString BoundedText(const char* text, size_t maxBytes) {
  std::string kept;
  for (const char* p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != 0x7F) kept += *p;
  }
  return CutUtf8(kept, maxBytes).c_str();
}

// The letter alone decides which structure block is read as, so it must belong to the module that
// passed the block. On false, out may already carry the letter.
bool CopySearchResult(char letter, const void* block, SearchResult& out) {
  if (!block) return false;
  out.letter = letter;
  switch (letter) {
    case 'B': case 'C': case 'L': case 'M': case 'Q': {
      const auto* search = static_cast<const DeviceSearchBlock*>(block);
      const auto word = [&](int i) { return BoundedText(search->items[i], kMaxAnswerText); };
      out.name = word(DeviceSearchBlock::kName);
      out.address = word(DeviceSearchBlock::kAddress);
      out.port = word(DeviceSearchBlock::kPort);
      return true;
    }
    case 'H': case 'N': {
      const auto* search = static_cast<const HSeriesSearchBlock*>(block);
      if (!search->record) return false;
      const ScoutDeviceRecord& record = *search->record;
      out.name = FieldText(record.deviceId, sizeof record.deviceId);
      out.address = FieldText(record.net.address, sizeof record.net.address);
      out.port = FieldText(record.port, sizeof record.port);
      return true;
    }
    default:
      return false;
  }
}

CString CleanFoundName(const char* text, const std::function<bool(const CString&)>& taken) {
  std::string kept;
  for (const char* p = text ? text : ""; *p; ++p)
    if (IsDeviceNameCharacter(static_cast<unsigned char>(*p))) kept += *p;
  // The first trim keeps leading blanks and dots from using up the length limit; the second
  // removes those the cut has brought to the end.
  const std::string base = TrimEdges(CutUtf8(TrimEdges(kept), kMaxDeviceNameBytes));
  if (base.empty()) return CString();
  std::string name = base;
  // Each suffix goes on the base, not on the last attempt, and the base is shortened to make room.
  // With "EntranceHall" taken, the next tries are "EntranceHa-2" and "EntranceHa-3". After "-9999"
  // the result is empty.
  for (int n = 2; IsReservedOrBad(name) || taken(name.c_str()); ++n) {
    if (n > 9999) return CString();
    const std::string suffix = "-" + std::to_string(n);
    name = TrimEdges(CutUtf8(base, kMaxDeviceNameBytes - suffix.size())) + suffix;
  }
  return name.c_str();
}

bool MakeFoundRow(const SearchResult& result, int rowNumber, std::set<std::string>& knownAddresses,
                  const std::function<bool(const CString&)>& nameTaken, FoundRow& row) {
  CString address;
  if (!NormaliseAddress(result.address, address)) return false;
  const bool listsAddress = std::strchr("BCLM", result.letter) != nullptr;
  // The insert is both test and entry, so the first answer for an address wins. The normalised
  // form is what gets compared. Other series are not checked for repeats.
  if (listsAddress && !knownAddresses.insert(std::string(address)).second) return false;
  CString id = result.name;
  CString series(result.letter);
  if (result.letter == 'N') {
    // "Lobby" as row 3 becomes "Lobby(NVR3)". The device name below is made from this longer text,
    // not from the bare answer.
    id.Format("%s(NVR%d)", static_cast<const char*>(result.name), rowNumber);
  } else if (result.letter == 'H') {
    series = "H/M";
  }
  unsigned port = 0;
  // Clears whatever the caller's row held, including tick, account and password. Dropped results
  // return earlier and leave the row untouched.
  row = FoundRow();
  row.id = BoundedText(id, kMaxAnswerText);
  row.name = CleanFoundName(id, nameTaken);
  row.address = address;
  if (ParsePort(result.port, port)) row.port.Format("%u", port);
  row.series = series;
  return true;
}

}  // namespace catalogue
