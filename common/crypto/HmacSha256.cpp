/*
 * Wraps the Windows CNG calls for a keyed digest and for random bytes, and adds a comparison that
 * runs over the full length. The digest opens its own provider and hash object on each call and
 * releases them on success and failure alike, so no handle is kept between calls.
 */
#include "crypto/HmacSha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <cstring>

namespace wvcrypto {

bool HmacSha256(const void* key, size_t keyLength, const void* data, size_t length, uint8_t out[kSha256Bytes]) {
  std::memset(out, 0, kSha256Bytes);
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0)
    return false;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // The provider wants a non-null key pointer even for an empty key.
  static const UCHAR kNoKey = 0;
  bool ok = BCryptCreateHash(algorithm, &hash, nullptr, 0,
                             keyLength ? static_cast<PUCHAR>(const_cast<void*>(key)) : const_cast<PUCHAR>(&kNoKey),
                             static_cast<ULONG>(keyLength), 0) == 0;
  // Each step runs only if the one before it succeeded; empty data skips the hashing call and goes
  // straight to the finish.
  ok = ok && (length == 0 ||
              BCryptHashData(hash, static_cast<PUCHAR>(const_cast<void*>(data)), static_cast<ULONG>(length), 0) == 0);
  ok = ok && BCryptFinishHash(hash, out, kSha256Bytes, 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!ok) std::memset(out, 0, kSha256Bytes);
  return ok;
}

bool RandomBytes(void* out, size_t length) {
  return BCryptGenRandom(nullptr, static_cast<PUCHAR>(out), static_cast<ULONG>(length),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

bool EqualInConstantTime(const void* a, const void* b, size_t length) {
  const auto* left = static_cast<const volatile uint8_t*>(a);
  const auto* right = static_cast<const volatile uint8_t*>(b);
  uint8_t difference = 0;
  // Differences gather in one byte; the volatile reads keep the compiler from ending the loop
  // early.
  for (size_t i = 0; i < length; ++i) difference |= left[i] ^ right[i];
  return difference == 0;
}

}  // namespace wvcrypto
