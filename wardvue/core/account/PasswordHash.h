#pragma once
// The operator's password as the account record keeps it: PBKDF2-HMAC-SHA256 over a random
// salt, written "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#include <string>
#include <vector>

namespace password_hash {

constexpr unsigned kIterations = 100000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

// False when the system's primitive is unavailable or refuses the input.
bool Pbkdf2Sha256(const std::string& password, const std::vector<unsigned char>& salt, unsigned iterations,
                  size_t length, std::vector<unsigned char>* out);

// A fresh stored form of password (random salt); empty when no random salt or hash could be made.
std::string Make(const std::string& password);

// True when stored is the salted form and password gives its hash (compared in constant time).
// A malformed stored form, or one asking for an absurd amount of work, never matches.
bool Matches(const std::string& password, const std::string& stored);

// True when stored has the salted form's prefix (whether or not it is well formed).
bool IsSaltedForm(const std::string& stored);

bool ConstantTimeEqual(const std::string& a, const std::string& b);

// Lower-case hexadecimal text of bytes.
std::string ToHex(const std::vector<unsigned char>& bytes);

}  // namespace password_hash
