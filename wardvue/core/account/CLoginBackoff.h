#pragma once
// The wait after a failed password, so guesses cannot be tried quickly: 1 s after the first
// failure, doubling with each further one, at most 30 s. A success starts over.
class CLoginBackoff {
 public:
  // Records a failure; gives the milliseconds during which no further attempt is taken.
  unsigned OnFailure();
  void Reset() { m_failures = 0; }

 private:
  unsigned m_failures = 0;
};
