#pragma once
// The alarm-log queue of the video view: lines wait in memory (newest at the head) and a flush
// writes them in one batch. Before a device's lines are added, a device that already holds
// 10000 or more records keeps only those dated later than one hour before the new alarm. The
// thinning and the adding are one read, change and write of the log under the alarm-handling
// lock, which the alarm log viewer takes too, so neither loses the other's records.
// A device's lines that cannot be written (the log cannot be read, or not saved) wait for the
// next flush. At most kMaxPending lines wait: beyond that the oldest go, and the device they
// belong to gets one line at its next write saying how many of its lines were dropped.
#include <windows.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "mfc/core/CString.h"

class CAlarmLogWriter {
 public:
  enum : int { kPruneFrom = 10000 };
  enum : size_t { kMaxPending = 1000 };

  void Queue(const CString& line);
  size_t Pending();
  // Sets the flushing mark unless a flush runs; true when the caller is to flush.
  bool BeginFlush();
  // Clears the mark of a flush that could not start; its lines stay queued for the next one.
  void CancelFlush() { InterlockedExchange(&m_flushing, 0); }
  bool IsFlushing() const { return InterlockedCompareExchange(const_cast<LONG*>(&m_flushing), 0, 0) != 0; }
  // Writes the lines queued now to "<data folder>\Msg_db\AlarmLog.db" and clears the mark;
  // the lines of a device whose write failed are queued again, before any queued meanwhile.
  void Flush();
  // The log's path for the data folder that Panelkit was given.
  static CString LogPath();
  // The text of the line that says how many of a device's lines were dropped.
  static CString DroppedLinesText(int count);

 private:
  // Lines a full queue dropped, per device, not yet reported in the log.
  struct Dropped {
    int count = 0;
    SYSTEMTIME lastDrop{};
  };
  // Drops the oldest lines beyond kMaxPending, noting them per device. Under m_lock.
  void TrimLocked();
  // Puts a device's unwritten lines (oldest first) back at the oldest end. Under m_lock.
  void RequeueLocked(const std::vector<CString>& oldestFirst);

  std::mutex m_lock;
  std::deque<CString> m_lines;  // newest at the front
  std::map<std::string, Dropped> m_dropped;
  volatile LONG m_flushing = 0;
};
