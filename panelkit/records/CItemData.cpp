/*
 * Turns one key and value into a fixed block of 532 shifted bytes and back. Serialize drives both
 * directions through Encode and Decode, and asks IsStorable before it writes.
 */
#include "panelkit/records/CItemData.h"

#include <cstring>

// The runtime class lets the store tell a CItemData from other objects in a map.
IMPLEMENT_SERIAL(CItemData, CObject, 1)

namespace {

constexpr int kMostBytesEqualToShift = 10;

int CountShiftedEqualToShift(const char* bytes, int size) {
  int count = 0;
  for (int i = 0; i < size; ++i) {
    // True for a byte of 0x0E in memory, since 0x0E - 0x07 = 0x07.
    if (static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i]) - kRecordShift) == kRecordShift) ++count;
  }
  return count;
}

}  // namespace

// All bytes are cleared, because Encode stores the full buffers and not just the texts.
CItemData::CItemData() {
  std::memset(m_key, 0, sizeof m_key);
  std::memset(m_value, 0, sizeof m_value);
}

CItemData::CItemData(const char* key, const char* value) : CItemData() {
  // A longer key is cut to 20 bytes; the cleared byte after them still ends the text.
  if (key) std::strncpy(m_key, key, kKeySize);
  if (value) std::strncpy(m_value, value, kValueSize);
}

CItemData::CItemData(const CItemData& other) : CObject(other) {
  std::memcpy(m_key, other.m_key, sizeof m_key);
  std::memcpy(m_value, other.m_value, sizeof m_value);
}

CItemData& CItemData::operator=(const CItemData& other) {
  std::memcpy(m_key, other.m_key, sizeof m_key);
  std::memcpy(m_value, other.m_value, sizeof m_value);
  return *this;
}

bool CItemData::IsStorable() const {
  return CountShiftedEqualToShift(m_key, kKeySize) <= kMostBytesEqualToShift &&
         CountShiftedEqualToShift(m_value, kValueSize) <= kMostBytesEqualToShift;
}

void CItemData::Encode(std::uint8_t out[kStoredSize], bool lineEnd) const {
  for (int i = 0; i < kKeySize; ++i) out[i] = static_cast<std::uint8_t>(m_key[i] - kRecordShift);
  for (int i = 0; i < kValueSize; ++i) {
    out[kKeySize + i] = static_cast<std::uint8_t>(m_value[i] - kRecordShift);
  }
  if (lineEnd) {
    // Written unshifted over the value's last two bytes, hence the limit of 509 bytes for a value
    // and its NUL at 509.
    out[kKeySize + 510] = 0x0D;
    out[kKeySize + 511] = 0x0A;
  }
}

void CItemData::Decode(const std::uint8_t in[kStoredSize]) {
  // The sum wraps at 256: a stored 0xF9 gives back the NUL.
  for (int i = 0; i < kKeySize; ++i) m_key[i] = static_cast<char>(in[i] + kRecordShift);
  for (int i = 0; i < kValueSize; ++i) m_value[i] = static_cast<char>(in[kKeySize + i] + kRecordShift);
  m_key[kKeySize] = '\0';
  m_value[kValueSize] = '\0';
}

void CItemData::Serialize(CArchive& archive) {
  std::uint8_t stored[kStoredSize];
  if (archive.IsStoring()) {
    if (!IsStorable()) return;
    Encode(stored, true);
    archive.Write(stored, sizeof stored);
  } else {
    // A short read throws before Decode, so the record keeps its earlier texts.
    if (archive.Read(stored, sizeof stored) != sizeof stored) {
      throw CFileException(CFileException::endOfFile);
    }
    Decode(stored);
  }
}
