// Manual recording, snapshots, the record supervisor's requests, listening and talking.
#include <string>

#include "app/ClientMessages.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "settings/IniSettings.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"
#include "wall/alarms/ChannelStatus.h"
#include "wall/recording/StorageFolders.h"

namespace {

// Guards the two record flag arrays, which have one entry per window of the wall.
bool ValidChannel(int channel) { return channel >= 0 && channel < CVideoWall::kPaneCount; }

CString NowStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FileTimeStamp(now);
}

// A copy of the device of a playing window with a login handle; false for any other window.
bool PlayingDevice(CVideoPane* pane, _stDEVINFO& device) {
  // The copy is filled in only when the earlier tests pass, so callers may use it only after true.
  return pane && pane->m_playing && pane->CopyDevice(device) && device.loginHandle;
}

int StartRecordFile(LoginHandle handle, const CString& path, int seconds) {
  // The SDK takes a writable character buffer, so the path is copied into a string that lives
  // through the call.
  std::string text(path);
  return CTRXM_SDKSet::StartRecord(handle, &text[0], 2, 0, seconds);
}

}  // namespace

// Returns -1 for no playing device or no usable folder, -2 for a channel outside the wall, and
// otherwise the SDK's result, where only a value above 0 is success.
int CWardappView::ToggleManualRecord(CVideoPane* pane, int on) {
  _stDEVINFO copy;
  if (!PlayingDevice(pane, copy)) return -1;
  const _stDEVINFO* device = &copy;
  const int channel = pane->m_channel;
  if (!ValidChannel(channel)) return -2;
  const LoginHandle handle = device->loginHandle;
  if (!on) {
    const int result = CTRXM_SDKSet::StopRecord(handle);
    // The kind is reset only if the SDK did stop; otherwise the window still counts as recording.
    if (result > 0) pane->m_recordKind = CVideoPane::kNoRecord;
    return result;
  }
  m_manualRecordOn[channel] = 1;
  const int kind = pane->m_recordKind;
  CTRXM_SDKSet::StopRecord(handle);
  // The manual recording replaces the alarm's, so the alarm's channel status ends here too. The
  // kind was read before the stop.
  if (kind == CVideoPane::kAlarmRecord) ClearChannelStatus(channel);
  CString folder;
  // A name that cannot stand as a folder records nothing, as a window without a device.
  if (!RecordFolderOf(device->alias, folder)) return -1;
  // The period is in minutes and the SDK is given seconds: 30 becomes 1800. The M at the start of
  // the name marks a manual file, as A marks an alarm's and S a scheduled one.
  const int result = StartRecordFile(handle, folder + "\\M" + NowStamp() + ".asf", g_recordPeriod * 60);
  m_manualRecordOn[channel] = result > 0 ? 1 : 0;
  if (result > 0) pane->m_recordKind = CVideoPane::kManualRecord;
  return result;
}

// The result 1 says that a capture was tried, not that a picture was saved; the dialog opens only
// for a saved one.
int CWardappView::TakeSnapshot(CVideoPane* pane) {
  _stDEVINFO copy;
  if (!PlayingDevice(pane, copy)) return -1;
  const _stDEVINFO* device = &copy;
  if (!CPublicSet::m_pChnM) return -2;
  CString folder;
  if (!SnapFolderOf(device->alias, folder)) return -1;
  const CString path = folder + "M" + NowStamp() + ".jpg";
  std::string text(path);
  if (CTRXM_SDKSet::CaptureJPEGPicture(device->loginHandle, &text[0]) && m_openSnapshotDialog) {
    m_openSnapshotDialog(this, pane, device->alias, path);
  }
  return 1;
}

LRESULT CWardappView::OnToggleRecord(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  if (!pane) return 1;
  return ToggleManualRecord(pane, static_cast<int>(wParam));
}

// wParam is the longest time in seconds this recording may take. A window without a device, or
// with a recording of a higher kind, answers 1; the other outcomes answer 0, even a failed start.
LRESULT CWardappView::OnScheduleRecord(WPARAM wParam, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  _stDEVINFO copy;
  const _stDEVINFO* device = pane && pane->CopyDevice(copy) ? &copy : nullptr;
  if (!device) return 1;
  if (!device->loginHandle) return 0;
  const LoginHandle handle = device->loginHandle;
  if (device->seriesLetter != 'M') {
    // Only a device that says it records already is marked without a new file.
    int state = -1;
    if (CTRXM_SDKSet::GetState(handle, 1, &state) && state == 0) {
      pane->m_recordKind = CVideoPane::kScheduleRecord;
      pane->SetRecording(1);
      RepaintBottomBar(pane);
      return 0;
    }
  }
  // The order of the record kinds matters here: those above a scheduled recording are left
  // running, while the others are stopped for a new file.
  if (pane->m_recordKind > CVideoPane::kScheduleRecord) return 1;
  CTRXM_SDKSet::StopRecord(handle);
  const int channel = pane->m_channel;
  int seconds = g_recordPeriod * 60;
  // The shorter time wins: with a period of 30 minutes (1800 seconds), a request for 600 records
  // 600 and one for 4000 records 1800.
  if (static_cast<int>(wParam) < seconds) seconds = static_cast<int>(wParam);
  CString folder;
  // Stays 0 when there is no usable folder, so the flag below is cleared just as after a failed
  // start.
  int result = 0;
  if (RecordFolderOf(device->alias, folder)) {
    result = StartRecordFile(handle, folder + "\\S" + NowStamp() + ".asf", seconds);
  }
  if (ValidChannel(channel)) m_scheduleRecordOn[channel] = result > 0 ? 1 : 0;
  if (result > 0) {
    pane->m_recordKind = CVideoPane::kScheduleRecord;
    pane->SetRecording(1);
    RepaintBottomBar(pane);
  }
  return 0;
}

LRESULT CWardappView::OnStopRecord(WPARAM, LPARAM lParam) {
  CVideoPane* pane = ParamPointer<CVideoPane>(lParam);
  _stDEVINFO copy;
  const _stDEVINFO* device = pane && pane->CopyDevice(copy) ? &copy : nullptr;
  if (!device || !device->loginHandle) return 1;
  // Flag, kind and display change only after the SDK has stopped, so a failed stop leaves the
  // window shown as recording.
  if (CTRXM_SDKSet::StopRecord(device->loginHandle)) {
    if (ValidChannel(pane->m_channel)) m_scheduleRecordOn[pane->m_channel] = 0;
    pane->m_recordKind = CVideoPane::kNoRecord;
    pane->InvalidateBottomBar();
    pane->SetRecording(0);
  }
  return 0;
}

// Only posts the requests, so recordings may still be running when this returns; each is stopped
// when its message is handled.
void CWardappView::StopAllRecords() {
  for (int i = 0; i < CVideoWall::kPaneCount; ++i) {
    CVideoPane* pane = m_wall.GetPane(i);
    if (pane && pane->m_playing && pane->HasDevice() && pane->IsRecording()) {
      PostMessage(UM_STOP_RECORD, 0, PointerParam(pane));
    }
  }
}

void CWardappView::SetListen(CVideoPane* pane, int on) {
  _stDEVINFO device;
  if (PlayingDevice(pane, device)) CTRXM_SDKSet::SetMute(device.loginHandle, 0, on ? 1 : 0);
}

// Returns 0 without calling the SDK when the window has no playing device or the channel object is
// absent, and the SDK's own result otherwise.
int CWardappView::SetTalk(CVideoPane* pane, int on) {
  _stDEVINFO device;
  if (!PlayingDevice(pane, device) || !CPublicSet::m_pChnM) return 0;
  return on ? CTRXM_SDKSet::StartVoiceCom(device.loginHandle, 0, nullptr, nullptr)
            : CTRXM_SDKSet::StopVoiceCom(device.loginHandle);
}
