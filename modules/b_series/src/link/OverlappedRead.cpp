#include "OverlappedRead.h"

namespace bseries {

OverlappedRead::OverlappedRead() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

OverlappedRead::~OverlappedRead() {
  DWORD count = 0;
  Finish(&count);
  if (event_) CloseHandle(event_);
}

OverlappedRead::Outcome OverlappedRead::Begin(SOCKET socket, uint8_t* buffer, size_t capacity, DWORD* count) {
  *count = 0;
  if (pending_ || !event_) return kFailed;
  overlapped_ = WSAOVERLAPPED{};
  overlapped_.hEvent = event_;
  socket_ = socket;
  WSABUF piece{static_cast<ULONG>(capacity), reinterpret_cast<char*>(buffer)};
  DWORD flags = 0;
  if (WSARecv(socket, &piece, 1, count, &flags, &overlapped_, nullptr) == 0) return *count > 0 ? kData : kFailed;
  if (WSAGetLastError() != WSA_IO_PENDING) return kFailed;
  pending_ = true;
  return kPending;
}

OverlappedRead::Outcome OverlappedRead::Wait(HANDLE wake, DWORD milliseconds, DWORD* count) {
  *count = 0;
  if (!pending_) return kFailed;
  const HANDLE handles[2] = {event_, wake};
  if (WaitForMultipleObjects(wake ? 2 : 1, handles, FALSE, milliseconds) != WAIT_OBJECT_0) return kPending;
  Outcome outcome = Result(count);
  if (outcome == kPending) {
    // Set by something else than this read: cleared, and looked at once more, so that the read
    // ending in between is not missed until the next slice.
    ResetEvent(event_);
    outcome = Result(count);
  }
  return outcome;
}

OverlappedRead::Outcome OverlappedRead::Finish(DWORD* count) {
  *count = 0;
  if (!pending_) return kPending;
  // Reads are started and finished on one thread, so this cancels only this read, never a send
  // that another thread has under way on the same connection.
  CancelIo(reinterpret_cast<HANDLE>(socket_));
  DWORD flags = 0;
  const BOOL done = WSAGetOverlappedResult(socket_, &overlapped_, count, TRUE, &flags);
  pending_ = false;
  if (done) return *count > 0 ? kData : kFailed;
  *count = 0;
  const int error = WSAGetLastError();
  return error == WSA_OPERATION_ABORTED || error == ERROR_OPERATION_ABORTED ? kPending : kFailed;
}

OverlappedRead::Outcome OverlappedRead::Result(DWORD* count) {
  DWORD flags = 0;
  if (WSAGetOverlappedResult(socket_, &overlapped_, count, FALSE, &flags)) {
    pending_ = false;
    return *count > 0 ? kData : kFailed;
  }
  *count = 0;
  if (WSAGetLastError() == WSA_IO_INCOMPLETE) return kPending;
  pending_ = false;
  return kFailed;
}

}  // namespace bseries
