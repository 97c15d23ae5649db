#pragma once
#include <cstddef>
#include <string>

namespace replaydock {

// The user name and password of a login payload as NUL-terminated texts of at most 32
// characters (a 32-byte field has no NUL of its own). Wiped when it goes.
class LoginCredentials {
 public:
  // `payload` holds exactly a PlaybackLoginPayload.
  explicit LoginCredentials(const std::string& payload);
  ~LoginCredentials();
  LoginCredentials(const LoginCredentials&) = delete;
  LoginCredentials& operator=(const LoginCredentials&) = delete;

  const char* User() const { return user_; }
  const char* Password() const { return password_; }

 private:
  char user_[33] = {};
  char password_[33] = {};
};

// Overwrites memory so that the compiler cannot leave the write out.
void WipeMemory(void* bytes, size_t count);

}  // namespace replaydock
