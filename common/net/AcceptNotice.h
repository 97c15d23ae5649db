#pragma once
#include <winsock2.h>

// Wakes a listener's thread when connections wait to be accepted, through an event it can wait
// on beside others (a stop event, say). Each round: wait for Event(), TakeNotice(), accept until
// none is left, then AskAgain(). Under Wine a notice raised for a connection the round had
// already taken stays spent after the round's last, empty accept, so without asking again no
// later connection would ever set the event: the listener would stop accepting for good.
namespace wvnet {

class AcceptNotice {
 public:
  explicit AcceptNotice(SOCKET listening);
  ~AcceptNotice();  // the listening socket stops notifying; the event is closed
  AcceptNotice(const AcceptNotice&) = delete;
  AcceptNotice& operator=(const AcceptNotice&) = delete;

  bool Armed() const { return armed_; }
  HANDLE Event() const { return event_; }
  void TakeNotice();
  bool AskAgain();

 private:
  SOCKET listening_;
  WSAEVENT event_;
  bool armed_ = false;
};

}  // namespace wvnet
