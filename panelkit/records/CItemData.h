#pragma once
// One record of the record files: a key of up to 20 bytes and a value of up to 512 bytes, stored
// as 532 bytes with every byte shifted down by the shift constant.
#include <cstdint>

#include "mfc/core/CArchive.h"
#include "mfc/core/CObject.h"
#include "panelkit/PanelkitApi.h"

// The shift of every stored byte: stored = memory - S (mod 256). The same for every reader and
// writer of the record files.
constexpr std::uint8_t kRecordShift = 0x07;

class PANELKIT_API CItemData : public CObject {
  DECLARE_SERIAL(CItemData)

 public:
  // Constants are enumerators: an exported class's static data would need importing.
  enum : int { kKeySize = 20 };
  enum : int { kValueSize = 512 };
  enum : int { kStoredSize = kKeySize + kValueSize };
  // What a record written by this library can hold: the stored value ends in 0D 0A.
  enum : int { kMaxKeyLength = kKeySize - 1 };
  enum : int { kMaxValueLength = kValueSize - 3 };

  CItemData();
  // Copies at most kKeySize and kValueSize bytes; callers check the lengths first.
  CItemData(const char* key, const char* value);
  CItemData(const CItemData& other);
  CItemData& operator=(const CItemData& other);

  // The key and value texts, always NUL-terminated (a stored key of 20 bytes has no
  // terminator of its own, nor does a value that filled all 512 bytes).
  const char* Key() const { return m_key; }
  const char* Value() const { return m_value; }
  char* ValueBuffer() { return m_value; }

  // Storing writes the record unless IsStorable() is false (then nothing at all). Loading reads
  // 532 bytes and throws CFileException(endOfFile) when fewer are left.
  void Serialize(CArchive& archive) override;

  // False when the stored key or the stored value would hold more than 10 bytes equal to S:
  // the writers leave such records out of the file.
  bool IsStorable() const;

  // The stored bytes: key and value shifted; with lineEnd, value bytes 510 and 511 are 0D 0A.
  void Encode(std::uint8_t out[kStoredSize], bool lineEnd) const;
  void Decode(const std::uint8_t in[kStoredSize]);

 private:
  char m_key[kKeySize + 1];
  char m_value[kValueSize + 1];
};
