/*
 * Reads a recording's type and time span from its file name, then matches that span against a
 * query's window and works out where in the file the window begins and ends. Times are seconds
 * after midnight, and trims are percentages of the file's length counted from its start, with -1
 * for no trim.
 */
#include "RecordFileName.h"

#include "PlaybackProtocol.h"

namespace replaydock {

namespace {

constexpr int32_t kTimeTextLimit = 240000;

// Six decimal digits HHMMSS as seconds after midnight; -1 otherwise.
int32_t TimeOfDay(const std::string& text) {
  if (text.size() != 6) return -1;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  if (value >= kTimeTextLimit) return -1;
  // 101500 gives 10 * 3600 + 15 * 60 + 0 = 36900.
  return value / 10000 * 3600 + value / 100 % 100 * 60 + value % 100;
}

// Part of a file's length in percent, within 0..100 for a window that misses the file.
int32_t Percent(int64_t part, int64_t length) {
  const int64_t percent = part * 100 / length;
  // A window start beyond the file's end would give over 100, and a window end before its start a
  // negative value.
  return int32_t(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

}  // namespace

bool ParseRecordFileName(const std::string& name, RecordFileName* out) {
  // kind letter, then at least one character up to the first "_".
  if (name.size() < 2 || name[1] == '_') return false;
  const size_t firstBar = name.find('_', 1);
  if (firstBar == std::string::npos) return false;
  const size_t secondBar = name.find('_', firstBar + 1);
  if (secondBar == std::string::npos || secondBar == firstBar + 1) return false;
  const size_t dot = name.find('.', secondBar + 1);
  // The end time runs to the first dot after the second bar, or to the end of a name without one.
  const size_t endLength = (dot == std::string::npos ? name.size() : dot) - secondBar - 1;
  if (endLength == 0) return false;
  const int32_t start = TimeOfDay(name.substr(firstBar + 1, secondBar - firstBar - 1));
  const int32_t end = TimeOfDay(name.substr(secondBar + 1, endLength));
  if (start < 0 || end < 0) return false;
  out->recordType = name[0] == 'N' ? PB_RECORD_NORMAL
                    : name[0] == 'A' ? PB_RECORD_ALARM
                                     : PB_RECORD_OTHER;
  out->startSeconds = start;
  out->endSeconds = end;
  return true;
}

bool MatchesQuery(const RecordFileName& file, int32_t queryType, int32_t windowStart,
                  int32_t windowEnd) {
  if (queryType != PB_RECORD_ALL && uint32_t(queryType) != file.recordType) return false;
  // Merely touching is no match: a file that ends exactly at windowStart is left out.
  return file.endSeconds > windowStart && file.startSeconds < windowEnd;
}

int32_t StartTrimPercent(const RecordFileName& file, int32_t windowStart) {
  const int64_t length = int64_t(file.endSeconds) - file.startSeconds;
  // A file whose end is not after its start gets no trim, which also keeps Percent from dividing
  // by zero.
  if (file.startSeconds >= windowStart || length <= 0) return -1;
  return Percent(int64_t(windowStart) - file.startSeconds, length);
}

int32_t EndTrimPercent(const RecordFileName& file, int32_t windowEnd) {
  const int64_t length = int64_t(file.endSeconds) - file.startSeconds;
  if (file.endSeconds <= windowEnd || length <= 0) return -1;
  // For a file from 36900 to 37800 and a window ending at 37125, this is 225 * 100 / 900 = 25.
  return Percent(int64_t(windowEnd) - file.startSeconds, length);
}

}  // namespace replaydock
