#pragma once
#include <cstdint>
#include <string>

namespace replaydock {

// A record file's name: a kind letter, at least one more character, "_", the start time of
// day HHMMSS, "_", the end time of day HHMMSS, "." and the extension (N1_080000_090000.264).
struct RecordFileName {
  uint32_t recordType = 0;  // PB_RECORD_NORMAL ('N'), _ALARM ('A') or _OTHER
  int32_t startSeconds = 0;  // after midnight
  int32_t endSeconds = 0;
};

// False for a name outside the grammar or with a time outside 000000..239999.
bool ParseRecordFileName(const std::string& name, RecordFileName* out);

// Percent of a file that lies before `windowStart` (the part a stream skips) and the percent
// at which a stream stops for `windowEnd`; -1 when the file does not reach past that edge.
int32_t StartTrimPercent(const RecordFileName& file, int32_t windowStart);
int32_t EndTrimPercent(const RecordFileName& file, int32_t windowEnd);

// Whether a file of the given type and times answers a query of `queryType` and window.
bool MatchesQuery(const RecordFileName& file, int32_t queryType, int32_t windowStart,
                  int32_t windowEnd);

}  // namespace replaydock
