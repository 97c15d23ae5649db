#pragma once
// The account record's older password digest: MD5 whose padding carries a word after the 0x80
// byte. Records written in that form are still accepted once, then rewritten in the salted form.
#include "mfc/core/CString.h"

class CMd5Digest {
 public:
  // 32 lower-case hexadecimal characters of the digest of the whole text. The word fills the
  // padding from offset 10 (at most 12 bytes; a shorter word leaves zeros after it).
  static CString HexDigest(const char* text, const char* word);
};
