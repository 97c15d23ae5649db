#pragma once
#include <string>

#include "ListedPaths.h"

namespace replaydock {

// The absolute path of a file a client asked for by name, when it may be served: below
// "X:\MediaRecord\" of a drive D to Z, or listed by this server in a record reply, and reached
// through no link or junction. Empty otherwise.
std::string ResolveRequestPath(const std::string& requested, const ListedPaths& listed);

}  // namespace replaydock
