/*
 * Builds the gate from two manual-reset events: Hold sets one and waits on the other, while the
 * test calls WaitEntered, acts and then calls Release.
 */
#include "CallbackGate.h"

namespace testing_support {

namespace {
constexpr DWORD kLongestHoldMs = 120000;
}

CallbackGate::CallbackGate()
    : entered_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), released_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CallbackGate::~CallbackGate() {
  // Needs released_ still open, so it comes before the closes.
  Release();
  CloseHandle(entered_);
  CloseHandle(released_);
}

bool CallbackGate::Hold() {
  SetEvent(entered_);
  return WaitForSingleObject(released_, kLongestHoldMs) == WAIT_OBJECT_0;
}

bool CallbackGate::WaitEntered(DWORD milliseconds) const {
  return WaitForSingleObject(entered_, milliseconds) == WAIT_OBJECT_0;
}

void CallbackGate::Release() { SetEvent(released_); }

}  // namespace testing_support
