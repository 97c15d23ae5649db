#pragma once
// Keyed digests and random bytes for the suite's own challenge-response logins, so that no
// password crosses a network in the clear. Backed by the system's cryptography provider.
#include <cstddef>
#include <cstdint>

namespace wvcrypto {

constexpr size_t kSha256Bytes = 32;

// HMAC-SHA256 of data under key; false when the provider failed (out is then zeroed).
bool HmacSha256(const void* key, size_t keyLength, const void* data, size_t length, uint8_t out[kSha256Bytes]);

// Random bytes from the system's generator; false when it failed.
bool RandomBytes(void* out, size_t length);

// Compares without stopping at the first difference, so timing tells nothing about a secret.
bool EqualInConstantTime(const void* a, const void* b, size_t length);

}  // namespace wvcrypto
