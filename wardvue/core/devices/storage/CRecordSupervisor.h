#pragma once
// The record supervisor's pass, run once a second on a worker thread by the video view: starts
// and stops schedule recording of the wall's windows, stops recordings the device module no
// longer carries out, stops all recording while no storage path has room, and with loop
// recording has the oldest day of recordings deleted. It never records itself: it asks the view
// through posted messages. What it needs of the wall and the view comes through the host.
#include <cstdint>

#include "mfc/core/CString.h"

class CRecordIndex;
class COldestDayDeleter;

// A copy of what the pass needs of one window, taken when it looks at the window.
struct SupervisedWindow {
  void* pane = nullptr;     // the CVideoPane*, handed back in the posted messages
  bool playing = false;
  bool recording = false;
  int recordKind = 0;       // 2 schedule recording, 3 manual recording
  int connectionState = 0;  // 7 while reconnecting
  int channel = -1;         // 0..63
  bool hasDevice = false;
  std::uint32_t loginHandle = 0;
  char seriesLetter = 0;
  CString planrec;          // the device's record schedule names
};

class IRecordSupervisorHost {
 public:
  static constexpr int kWindowCount = 64;
  enum : int { kScheduleRecording = 2, kManualRecording = 3, kReconnecting = 7 };

  // Window index (0..63) as it is now; false when there is no such window.
  virtual bool GetWindow(int index, SupervisedWindow& window) = 0;
  // True when the device module reports its own recording stopped (state type 1 not 0).
  virtual bool ModuleRecordingStopped(std::uint32_t loginHandle) = 0;
  virtual bool ScheduleRecordOn(int channel) = 0;
  virtual bool ManualRecordOn(int channel) = 0;
  virtual int SecondOfDay() = 0;
  // The storage folder ("file_path"; empty for the program folder), the program folder and
  // the loop-recording switch.
  virtual CString StorageFolder() = 0;
  virtual CString ProgramFolder() = 0;
  virtual bool LoopRecording() = 0;
  // Measures the folder's free space (MB, negative for unknown) and may move it to another
  // storage path (CheckStorageSpace).
  virtual void CheckStorage(CString& path, double& freeMB) = 0;
  // UM_SCHEDULE_RECORD (seconds left) and UM_STOP_RECORD to the view.
  virtual void PostScheduleRecord(void* pane, int secondsLeft) = 0;
  virtual void PostStopRecord(void* pane) = 0;

 protected:
  ~IRecordSupervisorHost() = default;
};

class CRecordSupervisor {
 public:
  static constexpr double kLoopDeleteMB = 1024.0;

  CRecordSupervisor(IRecordSupervisorHost& host, CRecordIndex& index, COldestDayDeleter& deleter)
      : host_(host), index_(index), deleter_(deleter) {}

  void RunPass();

 private:
  void StopAllRecording();
  void SuperviseWindow(int index);
  void CheckDisk();

  IRecordSupervisorHost& host_;
  CRecordIndex& index_;
  COldestDayDeleter& deleter_;
};
