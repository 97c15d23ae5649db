/*
 * Ties an event to the listening socket for FD_ACCEPT; the destructor cancels that link, if it was
 * made, before it closes the event.
 */
#include "net/AcceptNotice.h"

namespace wvnet {

AcceptNotice::AcceptNotice(SOCKET listening) : listening_(listening), event_(WSACreateEvent()) {
  armed_ = event_ != WSA_INVALID_EVENT && AskAgain();
}

AcceptNotice::~AcceptNotice() {
  if (armed_) WSAEventSelect(listening_, nullptr, 0);
  if (event_ != WSA_INVALID_EVENT) WSACloseEvent(event_);
}

void AcceptNotice::TakeNotice() { WSAResetEvent(event_); }

bool AcceptNotice::AskAgain() {
  return WSAEventSelect(listening_, event_, FD_ACCEPT) == 0;
}

}  // namespace wvnet
