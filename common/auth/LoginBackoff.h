#pragma once
// The wait after a failed password, so guesses cannot be tried quickly: 1 s after the first
// failure, doubling with each further one, at most 30 s. A success starts over. The client's
// own login and the playback server's refusals follow this one curve.
namespace wvauth {

class LoginBackoff {
 public:
  // Records a failure; gives the milliseconds during which no further attempt is taken.
  unsigned OnFailure();
  void Reset() { failures_ = 0; }

 private:
  unsigned failures_ = 0;
};

}  // namespace wvauth
