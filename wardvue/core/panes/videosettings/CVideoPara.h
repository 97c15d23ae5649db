#pragma once
// The on-screen display word a device keeps under "video_para" in its record: bit 0 show time,
// bit 1 show the device name, bit 2 show the address; bits 4..7 the text position, one of 0x10
// (lower left), 0x20 (upper left), 0x40 (upper right), 0x80 (lower right) or none. Stored as
// its decimal text.
#include <cstdint>
#include <string>

class CVideoPara {
 public:
  static constexpr uint32_t kInitial = 16;
  // Flags of SetShowFlag and positions of SetOsdPosition.
  enum Show : int { kShowTime = 1, kShowName = 2, kShowAddress = 4 };
  enum Position : int { kLowerLeft = 1, kUpperLeft = 2, kUpperRight = 4, kLowerRight = 8 };

  uint32_t Value() const { return value_; }
  void SetValue(uint32_t value) { value_ = value; }
  // flag 1, 2 or 4 sets or clears bit 0, 1 or 2; other flags change nothing.
  void SetShowFlag(int flag, bool on);
  // Clears bits 4..7, then sets the bit of position 1, 2, 4 or 8 (others leave them clear).
  void SetOsdPosition(int position);
  std::string Text() const { return std::to_string(value_); }

 private:
  uint32_t value_ = kInitial;
};
