/*
 * Packs a schedule period into 8 bytes and converts them to and from a double and a stored text.
 * The double is only a carrier: its bytes are copied unchanged, so its numeric value means
 * nothing. Triggers, actions and the all-time mark share byte 6 and are only ever added to it;
 * clearing them takes SetBytes or a new period.
 */
#include "devices/schedules/CSchTime.h"

#include <cstring>

CSchTime::CSchTime(double period) { std::memcpy(bytes_, &period, sizeof bytes_); }

void CSchTime::SetTimes(int startHour, int startMinute, int startSecond, int endHour,
                        int endMinute, int endSecond) {
  const int values[6] = {startHour, startMinute, startSecond, endHour, endMinute, endSecond};
  // Only the low 8 bits are kept and no range is checked: 256 is stored as 0 and -1 as 255.
  for (int i = 0; i < 6; ++i) bytes_[i] = static_cast<std::uint8_t>(values[i] & 0xFF);
}

void CSchTime::GetTimes(short& startHour, short& startMinute, short& startSecond,
                        short& endHour, short& endMinute, short& endSecond) const {
  startHour = bytes_[0];
  startMinute = bytes_[1];
  startSecond = bytes_[2];
  endHour = bytes_[3];
  endMinute = bytes_[4];
  endSecond = bytes_[5];
}

void CSchTime::SetWeekday(int day) {
  // A day of 0 leaves the period open for a later call.
  if (bytes_[7] == 0) bytes_[7] = static_cast<std::uint8_t>(day);
}

// Triggers 1 and 2 together are 3, and 3 << 3 sets bits 3 and 4 (0x18).
void CSchTime::SetTriggers(int bits) { bytes_[6] |= static_cast<std::uint8_t>(bits << 3); }

void CSchTime::SetActions(int bits) { bytes_[6] |= static_cast<std::uint8_t>(bits); }

void CSchTime::SetAllTime(int) { bytes_[6] |= kAllTimeBit; }

// A start of 01:30:15 gives 3600 + 1800 + 15 = 5415.
int CSchTime::StartSecondOfDay() const { return bytes_[0] * 3600 + bytes_[1] * 60 + bytes_[2]; }

int CSchTime::EndSecondOfDay() const { return bytes_[3] * 3600 + bytes_[4] * 60 + bytes_[5]; }

double CSchTime::AsDouble() const {
  double value = 0;
  std::memcpy(&value, bytes_, sizeof bytes_);
  return value;
}

void CSchTime::SetBytes(const std::uint8_t bytes[8]) { std::memcpy(bytes_, bytes, sizeof bytes_); }

bool CSchTime::IsEmpty() const {
  for (std::uint8_t b : bytes_)
    if (b) return false;
  return true;
}

CString CSchTime::ToStoredText() const {
  char text[8];
  // A zero byte would end the text early for code that reads it as a C string, so 0xFF takes its
  // place.
  for (int i = 0; i < 8; ++i) text[i] = bytes_[i] ? static_cast<char>(bytes_[i]) : '\xFF';
  return CString(text, 8);
}

bool CSchTime::FromStoredValue(const char* recordValue) {
  static const char kField[] = "m_time_plan=";
  if (!recordValue) return false;
  const char* field = std::strstr(recordValue, kField);
  if (!field) return false;
  const char* text = field + sizeof kField - 1;
  // Checked before any byte is written, so a short value leaves the period untouched.
  if (std::strlen(text) < 8) return false;
  for (int i = 0; i < 8; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    bytes_[i] = c >= 0x80 ? 0 : c;
  }
  return true;
}
