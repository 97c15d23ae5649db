/*
 * Makes and checks the stored form of a password using the Windows CNG functions. Make draws a
 * salt, derives a hash and joins prefix, iteration count, salt and hash with '$'. Matches splits
 * that text, derives again with the record's own salt, count and hash length, and compares the
 * results. The work factor travels with each record, so changing kIterations affects new records
 * while older ones can still be checked.
 */
#include "account/PasswordHash.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <cstdlib>

namespace password_hash {
namespace {

const char kPrefix[] = "pbkdf2-sha256$";
// A record edited to ask for more would hold the login dialog for minutes.
constexpr unsigned long kMaxIterations = 5000000;

// Takes lower-case digits only, as ToHex writes them, and refuses empty or odd-length text. "1f"
// becomes 1 * 16 + 15 = 31. On failure out may hold the bytes read so far.
bool FromHex(const std::string& hex, std::vector<unsigned char>* out) {
  if (hex.empty() || hex.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    out->push_back(static_cast<unsigned char>(value));
  }
  return true;
}

bool RandomBytes(size_t count, std::vector<unsigned char>* out) {
  out->assign(count, 0);
  // An NTSTATUS of zero or above means success, here and in the calls below.
  return BCryptGenRandom(nullptr, out->data(), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

}  // namespace

bool Pbkdf2Sha256(const std::string& password, const std::vector<unsigned char>& salt, unsigned iterations,
                  size_t length, std::vector<unsigned char>* out) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  // PBKDF2 uses HMAC as its pseudo-random function, so the SHA-256 provider must be opened with
  // the HMAC flag.
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) < 0) {
    return false;
  }
  out->assign(length, 0);
  // The primitive takes non-const buffers but only reads the password and salt.
  std::string passwordCopy = password;
  std::vector<unsigned char> saltCopy = salt;
  const NTSTATUS status = BCryptDeriveKeyPBKDF2(
      algorithm, reinterpret_cast<PUCHAR>(passwordCopy.data()), static_cast<ULONG>(passwordCopy.size()),
      saltCopy.data(), static_cast<ULONG>(saltCopy.size()), iterations, out->data(), static_cast<ULONG>(length), 0);
  // Wipes the local copy of the password whether or not the derivation worked; the caller's string
  // is untouched.
  SecureZeroMemory(passwordCopy.data(), passwordCopy.size());
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return status >= 0;
}

std::string Make(const std::string& password) {
  std::vector<unsigned char> salt, hash;
  // An empty result is the failure signal, so a hash is never stored without a random salt.
  if (!RandomBytes(kSaltBytes, &salt)) return std::string();
  if (!Pbkdf2Sha256(password, salt, kIterations, kHashBytes, &hash)) return std::string();
  return kPrefix + std::to_string(kIterations) + "$" + ToHex(salt) + "$" + ToHex(hash);
}

bool IsSaltedForm(const std::string& stored) { return stored.compare(0, sizeof kPrefix - 1, kPrefix) == 0; }

bool Matches(const std::string& password, const std::string& stored) {
  if (!IsSaltedForm(stored)) return false;
  const std::string rest = stored.substr(sizeof kPrefix - 1);
  const size_t first = rest.find('$');
  // Carries npos forward when the first '$' is missing, so the one test below covers both
  // separators.
  const size_t second = first == std::string::npos ? first : rest.find('$', first + 1);
  if (second == std::string::npos) return false;
  const std::string count = rest.substr(0, first);
  // Nine digits at most keep the number below 1000000000, which fits a 32-bit unsigned long, so
  // strtoul cannot overflow before the range check.
  if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long iterations = std::strtoul(count.c_str(), nullptr, 10);
  if (iterations < 1 || iterations > kMaxIterations) return false;
  std::vector<unsigned char> salt, expected, actual;
  if (!FromHex(rest.substr(first + 1, second - first - 1), &salt)) return false;
  // Everything after the second '$' is the hash; a further '$' is no hex digit and fails here.
  // FromHex also refuses an empty hash, so the derived length is at least one byte.
  if (!FromHex(rest.substr(second + 1), &expected)) return false;
  if (!Pbkdf2Sha256(password, salt, static_cast<unsigned>(iterations), expected.size(), &actual)) return false;
  return ConstantTimeEqual(ToHex(actual), ToHex(expected));
}

std::string ToHex(const std::vector<unsigned char>& bytes) {
  std::string hex;
  char two[3];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Differences are gathered over the whole length instead of stopping at the first, so the time
  // does not show where the texts part. Only unequal lengths return early.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace password_hash
