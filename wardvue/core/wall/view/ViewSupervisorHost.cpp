/*
 * Answers the record supervisor's questions from the view, its panes, the global settings and the
 * storage helpers. GetWindow gathers one pane's state into a plain structure, and the two Post
 * methods send the supervisor's decisions back to the view as window messages.
 */
#include "wall/view/ViewSupervisorHost.h"

#include "app/AppGlobals.h"
#include "app/ClientMessages.h"
#include "devices/schedules/ScheduleSecondsLeft.h"
#include "devices/storage/StorageSpace.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "settings/SystemSettings.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"

namespace {
// Keeps the index inside the view's per-channel flag arrays; a pane without a channel has -1 and
// so reads as not recording.
bool ValidChannel(int channel) { return channel >= 0 && channel < CVideoWall::kPaneCount; }
}  // namespace

bool CViewSupervisorHost::GetWindow(int index, SupervisedWindow& window) {
  CVideoPane* pane = view_.Wall().GetPane(index);
  if (!pane) return false;
  window = SupervisedWindow();
  window.pane = pane;
  window.playing = pane->m_playing != 0;
  window.recording = pane->IsRecording() != 0;
  window.recordKind = pane->m_recordKind;
  window.connectionState = static_cast<int>(pane->GetState());
  window.channel = pane->m_channel;
  _stDEVINFO copy;
  // A failed copy gives null here, so the device fields keep the defaults set by the reset above.
  const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
  window.hasDevice = device && device->window == pane;
  if (device) {
    window.loginHandle = device->loginHandle;
    window.seriesLetter = device->seriesLetter;
    window.planrec = device->recordSchedules;
  }
  return true;
}

// A state query that fails counts as not stopped; only a successful query with a nonzero state
// returns true.
bool CViewSupervisorHost::ModuleRecordingStopped(std::uint32_t loginHandle) {
  int state = 0;
  return CTRXM_SDKSet::GetState(loginHandle, 1, &state) && state != 0;
}

bool CViewSupervisorHost::ScheduleRecordOn(int channel) {
  return ValidChannel(channel) && view_.m_scheduleRecordOn[channel] != 0;
}

bool CViewSupervisorHost::ManualRecordOn(int channel) {
  return ValidChannel(channel) && view_.m_manualRecordOn[channel] != 0;
}

int CViewSupervisorHost::SecondOfDay() { return LocalSecondOfDay(); }

CString CViewSupervisorHost::StorageFolder() { return ::StorageFolder(); }

CString CViewSupervisorHost::ProgramFolder() { return g_appDir; }

bool CViewSupervisorHost::LoopRecording() { return (g_settings.CtrlBit & CTRL_LOOP_RECORD) != 0; }

void CViewSupervisorHost::CheckStorage(CString& path, double& freeMB) { CheckStorageSpace(path, &freeMB); }

// Posting returns before the view handles the message, so the pane pointer in LPARAM must still be
// valid when the handler uses it.
void CViewSupervisorHost::PostScheduleRecord(void* pane, int secondsLeft) {
  view_.PostMessage(UM_SCHEDULE_RECORD, static_cast<WPARAM>(secondsLeft), reinterpret_cast<LPARAM>(pane));
}

void CViewSupervisorHost::PostStopRecord(void* pane) {
  view_.PostMessage(UM_STOP_RECORD, 0, reinterpret_cast<LPARAM>(pane));
}
