#pragma once
#include <map>
#include <string>

namespace testing_support {

// This process's open handles by the system's name of their kind ("Event", "File", "Thread",
// ...). Wine answers no handle count, so every handle value is probed: this takes a moment.
std::map<std::string, int> OpenHandlesByKind();

}  // namespace testing_support
