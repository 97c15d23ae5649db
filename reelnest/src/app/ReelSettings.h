#pragma once
#include <string>

// Settings of "Reelnest.ini" in the program folder.
namespace reel_settings {

// The NVR password the login field starts with: section "Login", key "Password"; "907135" when
// the file or the key is missing.
std::string DefaultPassword(const std::string& programFolder);

}  // namespace reel_settings
