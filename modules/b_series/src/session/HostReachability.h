#pragma once

namespace bseries {

// Every camera connection starts with this test: a TCP connect to the address and port that
// is reset at once (no data is sent). 1 reachable within 2 seconds, 0 not, -1 empty host text
// or port 0.
int IsHostReachable(const char* host, unsigned short port);

}  // namespace bseries
