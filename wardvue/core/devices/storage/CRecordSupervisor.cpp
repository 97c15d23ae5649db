#include "devices/storage/CRecordSupervisor.h"

#include "devices/storage/COldestDayDeleter.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/list/ClientFlags.h"
#include "devices/schedules/ScheduleSecondsLeft.h"

void CRecordSupervisor::RunPass() {
  if (NoDiskSpace()) {
    StopAllRecording();
  } else {
    for (int i = 0; i < IRecordSupervisorHost::kWindowCount; ++i) SuperviseWindow(i);
  }
  CheckDisk();
}

void CRecordSupervisor::StopAllRecording() {
  for (int i = 0; i < IRecordSupervisorHost::kWindowCount; ++i) {
    SupervisedWindow window;
    if (!host_.GetWindow(i, window)) continue;
    if (window.playing && window.hasDevice && window.recording) host_.PostStopRecord(window.pane);
  }
}

void CRecordSupervisor::SuperviseWindow(int index) {
  SupervisedWindow window;
  if (!host_.GetWindow(index, window) || !window.playing || !window.hasDevice) return;
  if (window.recording && window.loginHandle && window.seriesLetter != 'M' &&
      host_.ModuleRecordingStopped(window.loginHandle)) {
    // One stop per window and pass: the view stops it on its own thread, so the window still
    // looks as if recording until then. Look at it again as it is now.
    host_.PostStopRecord(window.pane);
    if (!host_.GetWindow(index, window) || !window.playing || !window.hasDevice) return;
  }
  if (window.connectionState == IRecordSupervisorHost::kReconnecting) return;
  if (window.recording && window.recordKind == IRecordSupervisorHost::kManualRecording &&
      !host_.ManualRecordOn(window.channel))
    return;
  const int seconds = ScheduleSecondsLeft(window.planrec, host_.SecondOfDay());
  if (seconds == 0) return;
  if (window.recordKind == IRecordSupervisorHost::kScheduleRecording &&
      host_.ScheduleRecordOn(window.channel))
    return;
  host_.PostScheduleRecord(window.pane, seconds);
}

void CRecordSupervisor::CheckDisk() {
  CString path = host_.StorageFolder();
  if (path.IsEmpty()) path = host_.ProgramFolder();
  const CString measured = path;
  double freeMB = -1;
  host_.CheckStorage(path, freeMB);
  // Loop recording cleans the folder that ran short, not the one the check moved on to.
  if (!host_.LoopRecording() || !NoDiskSpace() || freeMB < 0 || freeMB > kLoopDeleteMB) return;
  if (deleter_.IsRunning()) return;
  CString root = measured;
  if (!root.IsEmpty() && root[root.GetLength() - 1] != '\\') root += '\\';
  index_.PopOldest();
  deleter_.Start(root + "Record\\", 1);
}
