/*
 * Splits a login payload into two NUL-terminated texts and zeroes each copy it made once that copy
 * is no longer needed.
 */
#include "LoginPayload.h"

#include <cstring>

#include "PlaybackProtocol.h"

namespace replaydock {

void WipeMemory(void* bytes, size_t count) {
  volatile unsigned char* at = static_cast<volatile unsigned char*>(bytes);
  while (count--) *at++ = 0;
}

LoginCredentials::LoginCredentials(const std::string& payload) {
  PlaybackLoginPayload login{};
  // A shorter payload leaves the remaining bytes zero, and a longer one is cut at the size of the
  // struct.
  std::memcpy(&login, payload.data(), payload.size() < sizeof(login) ? payload.size() : sizeof(login));
  std::memcpy(user_, login.user, sizeof(login.user));
  std::memcpy(password_, login.password, sizeof(login.password));
  WipeMemory(&login, sizeof(login));
}

LoginCredentials::~LoginCredentials() {
  WipeMemory(user_, sizeof(user_));
  WipeMemory(password_, sizeof(password_));
}

}  // namespace replaydock
