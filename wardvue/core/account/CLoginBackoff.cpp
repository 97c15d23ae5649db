/*
 * Turns the number of earlier failures into the next wait, then counts the new failure.
 */
#include "account/CLoginBackoff.h"

namespace {
constexpr unsigned kFirstWaitMs = 1000;
constexpr unsigned kLongestWaitMs = 30000;
}  // namespace

unsigned CLoginBackoff::OnFailure() {
  unsigned wait = kFirstWaitMs;
  // After 3 earlier failures the wait is 8000 ms; after 5 it reaches 32000 and is returned as
  // 30000.
  for (unsigned i = 0; i < m_failures && wait < kLongestWaitMs; ++i) wait *= 2;
  if (m_failures < 32) ++m_failures;
  return wait < kLongestWaitMs ? wait : kLongestWaitMs;
}
