#pragma once
#include <cstdint>
#include <string>

namespace fakes {

// What the fake camera answers with; a test changes it through FakeBCamera.
struct CameraSettings {
  std::string user = "admin";
  std::string password = "secret";
  // The value of "var mid=" in the brand reply, quotes and all.
  std::string modelId = "'wardcams'";
  // Status of the reply to login step 1 (0 go on with credentials, 1 skip them, 2 refuse).
  uint16_t loginStartStatus = 0;
  // Status of the reply to the video open (0 accepted, with a ticket).
  uint16_t openVideoStatus = 0;
  uint32_t ticket = 0x5EED1234;
};

// The camera cuts account and password to 12 characters on its command channel.
constexpr size_t kCommandCredentialChars = 12;

}  // namespace fakes
