/*
 * Works out the wait from the failures already counted: with five before this one, doubling
 * reaches 32000 and 30000 is returned.
 */
#include "auth/LoginBackoff.h"

namespace wvauth {

namespace {
constexpr unsigned kFirstWaitMs = 1000;
constexpr unsigned kLongestWaitMs = 30000;
}  // namespace

unsigned LoginBackoff::OnFailure() {
  unsigned wait = kFirstWaitMs;
  for (unsigned i = 0; i < failures_ && wait < kLongestWaitMs; ++i) wait *= 2;
  if (failures_ < 32) ++failures_;
  return wait < kLongestWaitMs ? wait : kLongestWaitMs;
}

}  // namespace wvauth
