// The video view's side of device events and alarms: connection states shown, windows marked
// as playing, and the alarm reaction (alarm recording, snapshots, the device list's blinking
// and siren, the alarm-log line).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppGlobals.h"
#include "app/ClientClock.h"
#include "app/ClientMessageBox.h"
#include "app/ClientMessages.h"
#include "devices/list/ClientFlags.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/PaneLinks.h"
#include "settings/SystemSettings.h"
#include "wall/alarms/AlarmLogLine.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"
#include "wall/alarms/ChannelStatus.h"
#include "wall/recording/StorageFolders.h"

namespace {

// Reads the setting anew on each call, so a change to it holds from the next event on. It tells
// only that reconnecting is wanted; the handlers below pair it with the window's own state.
bool Reconnecting() { return (g_settings.CtrlBit & CTRL_RECONNECT) != 0; }

bool ValidChannel(int channel) { return channel >= 0 && channel < CVideoWall::kPaneCount; }

// What a batch start learns of a start that ended: it failed to connect, or the device faulted.
constexpr LONG kBatchStartFailed = 2;
// The two results are separate bits: a batch with one failed connection and one device fault ends
// up with 2 | 4 = 6.
constexpr LONG kBatchDeviceFault = 4;

// Adds bits without clearing those already set by other windows, and atomically, so two results
// arriving together are both kept.
void SetBatchFlag(LONG bits) { InterlockedOr(&g_batchFlags, bits); }

// On a failure this comes after SetBatchFlag, so whoever wakes on the event finds the bits already
// set.
void SignalBatch() {
  if (g_batchEvent) SetEvent(g_batchEvent);
}

// One alarm's snapshot work, handed from the UI thread to a helper and back. It has one owner at a
// time, so its fields need no lock, and whichever side holds it when the chain ends deletes it.
struct AlarmSnapshots {
  CWardappView* view;
  CVideoPane* pane;
  int channel;
  LoginHandle handle;
  CString alias;
  SYSTEMTIME alarmTime;
  int alarmType;
  int actions;
  CString recordName;
  CString folder;
  int count;
  CString taken;  // names of the saved snapshots, each followed by ';'
};

}  // namespace

LRESULT CWardappView::OnPaneConnection(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  if (!pane) return 0;
  switch (wParam) {
    case 0:
      // With reconnecting on, a window already in that state or a later one keeps it: the device
      // list is not told and the channel status stays.
      if (Reconnecting() && pane->GetState() >= CVideoPane::kReconnecting) return 0;
      SendToDeviceListPane(UM_DEVICE_VIDEO_ENDED, 0, lParam);
      pane->SetPlaying(0, 0);
      ClearChannelStatus(pane->m_channel);
      RepaintBottomBar(pane);
      return 0;
    case 1:
      pane->SetPlaying(0, 0);
      return 0;
    case 18:
      // A repeated report changes nothing, so the record flags below are raised once per loss of
      // connection.
      if (pane->GetState() == CVideoPane::kReconnecting) return 0;
      pane->SetState(CVideoPane::kReconnecting);
      pane->m_recordKind = CVideoPane::kNoRecord;
      ClearChannelStatus(pane->m_channel);
      if (Reconnecting() && ValidChannel(pane->m_channel)) {
        // Both flags go up while the device reconnects; a failure reported as 19 or 22 takes them
        // down again.
        m_scheduleRecordOn[pane->m_channel] = 1;
        m_manualRecordOn[pane->m_channel] = 1;
      }
      pane->InvalidateBottomBar();
      return 0;
    case 19:
    case 22: {
      if (Reconnecting() && pane->GetState() >= CVideoPane::kReconnecting) {
        if (ValidChannel(pane->m_channel)) {
          m_scheduleRecordOn[pane->m_channel] = 0;
          m_manualRecordOn[pane->m_channel] = 0;
        }
        RepaintBottomBar(pane);
        return 0;
      }
      _stDEVINFO copy;
      const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
      // Read before the list is told and the channel released, so the choice of message below does
      // not depend on what those steps leave of the device.
      const char series = device ? device->seriesLetter : pane->m_seriesLetter;
      SendToDeviceListPane(UM_DEVICE_VIDEO_ENDED, wParam, lParam);
      pane->ReleaseChannel();
      pane->SetState(CVideoPane::kStarting);
      pane->InvalidateBottomBar();
      // During a batch start no box is shown for the window: its failure is left in the flags and
      // the event is set.
      if (BatchStartRunning()) {
        SetBatchFlag(kBatchStartFailed);
        SignalBatch();
        RepaintBottomBar(pane);
      } else {
        RepaintBottomBar(pane);
        ShowBox(series == 'H' ? "#0256" : "#0253", MB_ICONINFORMATION, true);
      }
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT CWardappView::OnVideoState(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  // A frame-count report (32) is harmless: it never stops video or shows a fault.
  if (!pane || wParam != 2) return 0;
  // The same report has two meanings: for a confirmed start the window is now playing, otherwise
  // the device has faulted and its video is stopped.
  if (pane->m_startConfirmed) {
    if (BatchStartRunning()) SignalBatch();
    pane->SetState(CVideoPane::kPlaying);
    pane->InvalidateBottomBar();
    SendToDeviceListPane(UM_VIDEO_STATE, 2, lParam);
    return 0;
  }
  pane->StopVideo();
  if (BatchStartRunning()) {
    SetBatchFlag(kBatchDeviceFault);
    SignalBatch();
    RepaintBottomBar(pane);
  } else {
    ShowBox("#0257", MB_ICONWARNING);
    RepaintBottomBar(pane);
  }
  return 0;
}

LRESULT CWardappView::OnMotionAreas(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  return pane ? pane->DrawMotionAreas(static_cast<int>(wParam)) : 0;
}

LRESULT CWardappView::OnAlarmRecordDone(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  if (!pane || wParam != 1) return 0;
  _stDEVINFO copy;
  const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
  // Without a login handle the channel's status is left as it is.
  if (device && device->loginHandle) ClearChannelStatus(pane->m_channel);
  return 0;
}

LRESULT CWardappView::OnAlarm(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  if (!pane) return 0;
  // The low word holds the action bits and the rest the alarm type: 0x00030005 gives actions 5
  // (bits 1 and 4) and type 3.
  const int actions = static_cast<int>(wParam & 0xFFFF);
  const int alarmType = static_cast<int>(wParam >> 16);
  const int channel = pane->m_channel;
  _stDEVINFO copy;
  const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
  if (channel < 0 || !device) return 1;
  const LoginHandle handle = device->loginHandle;
  const CString alias(device->alias);
  // Copied now because FinishAlarm clears the channel's status; the file names and the log line
  // all use this one time.
  const SYSTEMTIME alarmTime = GetChannelStatus(channel).alarmTime;
  const CString stamp = FileTimeStamp(alarmTime);

  CString recordName;
  const int kind = pane->m_recordKind;
  // A manual or scheduled recording is not interrupted by an alarm. A running alarm recording is
  // stopped and gives way to a new file.
  if (!NoDiskSpace() && (actions & 4) && handle && (kind == CVideoPane::kNoRecord || kind == CVideoPane::kAlarmRecord)) {
    CTRXM_SDKSet::StopRecord(handle);
    CString folder;
    if (g_settings.sch_recTimeLen > 0 && RecordFolderOf(alias, folder)) {
      const CString name = stamp + ".asf";
      std::string path(folder + "\\A" + name);
      if (CTRXM_SDKSet::StartRecord(handle, &path[0], 2, 0, g_settings.sch_recTimeLen) > 0) {
        pane->m_recordKind = CVideoPane::kAlarmRecord;
        pane->SetRecording(1);
        pane->InvalidateBottomBar();
        // Set only once the recording has started, so the log line never names a file that was
        // refused.
        recordName = "A" + name;
      }
    }
  }

  // Only the lowest action bit is passed on: actions 5 sends 1, actions 6 sends 0.
  SendToDeviceListPane(UM_DEVICE_ALARM, static_cast<WPARAM>(actions & 1), lParam);

  CString snapFolder;
  if (!NoDiskSpace() && (actions & 2) && handle && SnapFolderOf(alias, snapFolder)) {
    // Captures can wait on the network: a helper takes them and posts the list back.
    AlarmSnapshots* job = new AlarmSnapshots{this,     pane,    channel,   handle,     alias, alarmTime,
                                             alarmType, actions, recordName, snapFolder, g_settings.sch_alaCFreq,
                                             CString()};
    // Once the helper runs, the job belongs to it and must not be touched here. The log line and
    // the clearing of the status then wait for OnAlarmSnapshots.
    if (RunOnHelperThread(&CWardappView::AlarmSnapshotThread, job)) return 0;
    // No helper to take the pictures: the alarm is still shown and logged, without them.
    delete job;
  }
  FinishAlarm(pane, channel, alias, alarmTime, alarmType, actions, 0, CString(), recordName);
  return 0;
}

// Works from the job's copies and does not touch the window, then posts the job back so that the
// alarm is finished on the UI thread.
DWORD WINAPI CWardappView::AlarmSnapshotThread(void* param) {
  AlarmSnapshots* job = static_cast<AlarmSnapshots*>(param);
  const CString stamp = FileTimeStamp(job->alarmTime);
  for (int i = 1; i <= job->count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "A%s_%d.jpg", static_cast<const char*>(stamp), i);
    // The snapshot folder is joined without a backslash, unlike the record folder, so it has to
    // end with one.
    std::string path(job->folder + name);
    // A failed capture is left out but keeps its number: with a count of 3 and the second failing,
    // the list holds the names ending in _1.jpg and _3.jpg.
    if (CTRXM_SDKSet::CaptureJPEGPicture(job->handle, &path[0])) {
      job->taken += name;
      job->taken += ";";
    }
    if (job->count > 1) Sleep(100);
  }
  // A successful post hands the job over, and the receiver may delete it at once, so nothing may
  // use it after this line.
  if (!::PostMessageA(job->view->GetSafeHwnd(), UM_ALARM_SNAPSHOTS, 0, reinterpret_cast<LPARAM>(job))) delete job;
  return 0;
}

// The job's type is known only in this source, so code that holds just the message parameter frees
// the job through here.
void CWardappView::FreeAlarmSnapshots(LPARAM lParam) { delete reinterpret_cast<AlarmSnapshots*>(lParam); }

LRESULT CWardappView::OnAlarmSnapshots(WPARAM, LPARAM lParam) {
  AlarmSnapshots* job = reinterpret_cast<AlarmSnapshots*>(lParam);
  // Processing is 2 when at least one picture was saved and 0 when none was.
  FinishAlarm(job->pane, job->channel, job->alias, job->alarmTime, job->alarmType, job->actions,
              job->taken.IsEmpty() ? 0 : 2, job->taken, job->recordName);
  delete job;
  return 0;
}

void CWardappView::FinishAlarm(CVideoPane*, int channel, const CString& alias, const SYSTEMTIME& alarmTime,
                               int alarmType, int actions, int processing, const CString& snapshots,
                               const CString& recordName) {
  // An alarm without actions writes no log line, but its channel status is still cleared.
  if (actions != 0) {
    QueueAlarmLogLine(BuildAlarmLogLine(alias, alarmTime, alarmType, processing, "", snapshots, recordName));
    // Setting a timer whose id is in use starts its wait again, so lines arriving close together
    // share one timer.
    if (!m_alarmLog.IsFlushing()) SetTimer(TIMER_ALARM_LOG, ClientIntervalMs(5000));
  }
  ClearChannelStatus(channel);
}
