#pragma once
#include <winsock2.h>

#include <cstddef>
#include <cstdint>

namespace bseries {

// One receive on a socket at a time, waited for in slices and left running between them.
// A live picture arrives in several reads (the camera connections' receive buffer is small), and
// under Wine each select before a read, and each readiness poll, is a round trip to the Wine
// server; a read that is simply started and waited for costs far less. A read is not ended by a
// receive time-out either, since a Windows socket whose blocking read timed out is left in an
// undefined state: it runs until its bytes come or its owner gives up on it (Finish), and the
// bytes that came before it was cancelled are still returned. The object must outlive every read
// it started; its destructor ends a pending one.
class OverlappedRead {
 public:
  enum Outcome { kData, kPending, kFailed };

  OverlappedRead();
  ~OverlappedRead();
  OverlappedRead(const OverlappedRead&) = delete;
  OverlappedRead& operator=(const OverlappedRead&) = delete;

  // Starts a read of at most capacity bytes into buffer, which stays the reader's until the read
  // has ended. kData: *count (> 0) bytes were read at once; kPending: they are waited for;
  // kFailed: the connection failed or the camera closed it.
  Outcome Begin(SOCKET socket, uint8_t* buffer, size_t capacity, DWORD* count);
  // Waits at most milliseconds for the pending read, or until wake (may be null) is set.
  Outcome Wait(HANDLE wake, DWORD milliseconds, DWORD* count);
  // Ends the pending read: kData when its bytes came before it could be cancelled, kPending when
  // none came, kFailed when the connection failed meanwhile. Nothing is pending afterwards.
  Outcome Finish(DWORD* count);
  bool Pending() const { return pending_; }

 private:
  // The outcome of a read that has ended.
  Outcome Result(DWORD* count);

  HANDLE event_;
  WSAOVERLAPPED overlapped_{};
  SOCKET socket_ = INVALID_SOCKET;
  bool pending_ = false;
};

}  // namespace bseries
