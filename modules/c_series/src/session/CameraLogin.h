#pragma once
#include <cstdint>
#include <string>

namespace cseries {

// What a login knows of its camera. The camera is not contacted at login.
struct CameraLogin {
  std::string connectAddress;  // as resolved at login
  std::string givenAddress;    // as the caller passed it
  uint16_t port = 0;
  std::string account;
  std::string password;
};

// An account or password must fit the camera's fields and carry no line break or NUL, which
// would end or split the requests it goes into.
bool IsUsableCredential(const char* text);

}  // namespace cseries
