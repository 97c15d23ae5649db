#pragma once
// The alarm-log queue of the video view: lines wait in memory (newest at the head) and a flush
// writes them in one batch. Before a device's lines are added, a device that already holds
// 10000 or more records keeps only those dated later than one hour before the new alarm. The
// thinning and the adding are one read, change and write of the log under the alarm-handling
// lock, which the alarm log viewer takes too, so neither loses the other's records.
#include <windows.h>

#include <deque>
#include <mutex>

#include "mfc/core/CString.h"

class CAlarmLogWriter {
 public:
  enum : int { kPruneFrom = 10000 };

  void Queue(const CString& line);
  size_t Pending();
  // Sets the flushing mark unless a flush runs; true when the caller is to flush.
  bool BeginFlush();
  // Clears the mark of a flush that could not start; its lines stay queued for the next one.
  void CancelFlush() { InterlockedExchange(&m_flushing, 0); }
  bool IsFlushing() const { return InterlockedCompareExchange(const_cast<LONG*>(&m_flushing), 0, 0) != 0; }
  // Writes the lines queued now to "<data folder>\Msg_db\AlarmLog.db" and clears the mark.
  void Flush();
  // The log's path for the data folder that Panelkit was given.
  static CString LogPath();

 private:
  std::mutex m_lock;
  std::deque<CString> m_lines;  // newest at the front
  volatile LONG m_flushing = 0;
};
