#pragma once

// The playback speed level the faster and slower buttons step through, shared by all play
// windows, and the rate code each step sends. The codes are not symmetric: faster from -1
// gives -1 and slower from 1 gives 0, both at level 0.
class SpeedLevel {
 public:
  static constexpr int kFastest = 3;
  static constexpr int kSlowest = -3;

  // One step faster (not beyond kFastest); the rate code to send.
  int Faster();
  // One step slower (not beyond kSlowest); the rate code to send.
  int Slower();

  int Level() const { return level_; }
  bool CanGoFaster() const { return level_ < kFastest; }
  bool CanGoSlower() const { return level_ > kSlowest; }

 private:
  int level_ = 0;
};
