// The wall's handlers of device events and alarms. They run on the two queue workers and only
// post to the view; the view's handlers do the window work on the UI thread.
#include <cstdio>
#include <cstring>

#include "app/ClientClock.h"
#include "app/ClientMessages.h"
#include "devices/schedules/CSchTime.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/storage/RecordFileDays.h"
#include "devices/schedules/ScheduleMatch.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "settings/SystemSettings.h"
#include "wall/windows/CVideoPane.h"
#include "wall/windows/CVideoWall.h"
#include "wall/view/CWardappView.h"
#include "wall/alarms/ChannelStatus.h"

namespace {
constexpr int kAlarmScheduleKind = 1;
constexpr int kScheduleTableSize = 50;

// Does nothing unless the pane is marked as recording, so a second report of the same end has no
// effect once the mark is cleared.
void MarkRecordEnded(CVideoWall& wall, CVideoPane* pane, int channel, bool done) {
  if (!pane || !pane->IsRecording()) return;
  SYSTEMTIME today;
  GetLocalTime(&today);
  // The day is built as one yyyymmdd number: 5 March 2024 gives 20240000 + 300 + 5 = 20240305.
  g_recordIndex.Add(LocalMidnight(today.wYear * 10000 + today.wMonth * 100 + today.wDay));
  pane->m_recordKind = CVideoPane::kNoRecord;
  pane->SetRecording(0);
  CWardappView* view = wall.View();
  // The channel comes with the event and is used as an index, so it is bounded first.
  if (view && channel >= 0 && channel < CVideoWall::kPaneCount) view->m_scheduleRecordOn[channel] = 0;
  pane->InvalidateBottomBar();
  _stDEVINFO copy;
  const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
  if (device && device->loginHandle && device->seriesLetter != 'H') CTRXM_SDKSet::StopRecord(device->loginHandle);
  // Only a recording that finished, on a channel with a latched alarm, is reported to the view. A
  // failed one gets the same cleanup but no message.
  if (done && GetChannelStatus(channel).latched) {
    if (view && view->GetSafeHwnd()) ::PostMessageA(view->GetSafeHwnd(), UM_ALARM_RECORD_DONE, 1, PointerParam(pane));
  }
}
}  // namespace

// Turns a device's event code into pane changes and posts to the view. The device record is read
// through a local copy, which is missing when there is no pane or CopyDevice fails, so the cases
// test for it.
void CVideoWall::HandleDeviceEvent(int channel, int code, void*, int value) {
  if (!m_view || !m_view->GetSafeHwnd()) return;
  CVideoPane* pane = FindPaneByChannel(channel);
  _stDEVINFO copy;
  const _stDEVINFO* device = pane && pane->CopyDevice(copy) ? &copy : nullptr;
  // These two codes are folded into their counterparts, so the switch handles each pair in one
  // place.
  if (code == DEV_EVENT_OTHER_VIDEO_RUNNING) code = DEV_EVENT_VIDEO_RUNNING;
  if (code == DEV_EVENT_OTHER_RECONNECTING) code = DEV_EVENT_RECONNECTING;
  switch (code) {
    case DEV_EVENT_VIDEO_STOPPED:
      PostToView(UM_PANE_CONNECTION, 0, pane);
      // With the latch gone, the next alarm of either kind counts as new.
      ClearChannelStatus(channel);
      break;
    case DEV_EVENT_VIDEO_RUNNING: {
      if (pane) {
        // Read before SetPlaying changes it: the device is asked for its states only when the pane
        // goes from not playing to playing, not on every repeated report.
        const int wasPlaying = pane->m_playing;
        pane->SetPlaying(0, 1);
        if (!wasPlaying && device && device->loginHandle) {
          const LoginHandle handle = device->loginHandle;
          int state = -1;
          // State 0 marks the pane as recording and 1 as not recording. The starting value -1 is
          // neither, so a state that was not filled in leaves the mark alone.
          if (CTRXM_SDKSet::GetState(handle, 1, &state) && (state == 0 || state == 1)) {
            pane->SetRecording(state == 0 ? 1 : 0);
          }
          state = -1;
          if (CTRXM_SDKSet::GetState(handle, 0, &state)) {
            CTRXM_SDKSet::SetMute(handle, 0, 0);
            pane->m_listening = 0;
          }
          state = -1;
          if (!CTRXM_SDKSet::GetState(handle, 2, &state) && (state == 0 || state == 1)) {
            if (CTRXM_SDKSet::StopVoiceCom(handle)) pane->m_talking = 0;
          }
        }
      }
      PostToView(UM_VIDEO_STATE, 2, pane);
      break;
    }
    case DEV_EVENT_RECORD_DONE:
      MarkRecordEnded(*this, pane, channel, true);
      break;
    case DEV_EVENT_RECORD_FAILED:
      MarkRecordEnded(*this, pane, channel, false);
      break;
    case DEV_EVENT_RECONNECTING:
      // A pane already in the reconnecting state gets no further post.
      if (pane && pane->GetState() != CVideoPane::kReconnecting && device && device->loginHandle) {
        PostToView(UM_PANE_CONNECTION, 18, pane);
      }
      break;
    case DEV_EVENT_CONNECT_FAILED:
      // A device without a login handle gets 22, the same value as a failed authentication.
      if (pane && device) PostToView(UM_PANE_CONNECTION, device->loginHandle ? 19 : 22, pane);
      break;
    case DEV_EVENT_AUTH_FAILED:
      if (pane) PostToView(UM_PANE_CONNECTION, 22, pane);
      break;
    case DEV_EVENT_PANE_STATE:
    case DEV_EVENT_PANE_STATE_ALT:
      if (pane) pane->SetState(static_cast<unsigned>(value));
      break;
    case DEV_EVENT_DISCONNECTED:
      // The window stops playing on the UI thread: that tells the device list, which a worker
      // may only post to.
      PostToView(UM_PANE_CONNECTION, 1, pane);
      break;
    case DEV_EVENT_RIGHTS_ON:
      if (pane) pane->m_rightsGranted = 1;
      break;
    case DEV_EVENT_RIGHTS_OFF:
      if (pane) pane->m_rightsGranted = 0;
      break;
    default:
      // Frame-count reports (32) and codes without a reaction are harmless.
      break;
  }
}

// Motion and input alarms share one path: note the time unless the kind is latched, check the
// schedules, and on a match latch the kind and post UM_ALARM. Motion reports also refresh the
// areas shown on the pane. Channels without a playing pane are ignored.
void CVideoWall::HandleAlarm(int channel, int type, void* data, int length) {
  CVideoPane* pane = FindPaneByChannel(channel);
  if (!pane || !pane->m_playing || channel >= kPaneCount) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (type == DEV_ALARM_MOTION) {
    // This comes before the latch test, so the areas keep following the reports while a motion
    // alarm is latched.
    if (m_showMotionArea[channel] && data && length <= kMaxMotionBytes) {
      MotionArea areas[4] = {};
      // The length is in bytes, 20 for each area, and at most four areas are taken: 50 bytes give
      // 2 areas, 100 bytes would hold 5 and give 4.
      const int count = length / 20 > 4 ? 4 : length / 20;
      const DeviceMotionArea* reported = static_cast<const DeviceMotionArea*>(data);
      for (int i = 0; i < count; ++i) {
        std::snprintf(areas[i].name, sizeof areas[i].name, "%i", static_cast<int>(reported[i].area));
        areas[i].left = reported[i].x;
        areas[i].top = reported[i].y;
        // Position and size become edges: x 10 with width 30 gives left 10 and right 40.
        areas[i].right = reported[i].x + reported[i].width;
        areas[i].bottom = reported[i].y + reported[i].height;
      }
      pane->SetMotionAreas(count * 20, areas);
      PostToView(UM_MOTION_AREAS, static_cast<WPARAM>(length), pane);
    }
    // The bit is set only after a schedule matched. An alarm outside the schedules changes the
    // time but stays unlatched, so the next report is checked again.
    if (!BeginChannelAlarm(channel, ChannelStatus::kMotion, now)) return;
    _stDEVINFO copy;
    const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
    if (!device || !device->loginHandle) return;
    int flags = 0;
    if (CheckAlarmSchedule(channel, device->alarmSchedules, CSchTime::kTriggerMotion, flags)) {
      LatchChannelAlarm(channel, ChannelStatus::kMotion);
      // The low word carries the schedule's actions and the high word the kind, 1 for motion and 2
      // for input: flags 5 on a motion alarm give 0x10005.
      PostToView(UM_ALARM, (static_cast<WPARAM>(flags) & 0xFFFF) | 0x10000, pane);
    }
  } else if (type == DEV_ALARM_INPUT) {
    if (!BeginChannelAlarm(channel, ChannelStatus::kInput, now)) return;
    _stDEVINFO copy;
    const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
    if (!device) return;
    int flags = 0;
    if (CheckAlarmSchedule(channel, device->alarmSchedules, CSchTime::kTriggerInput, flags)) {
      LatchChannelAlarm(channel, ChannelStatus::kInput);
      PostToView(UM_ALARM, (static_cast<WPARAM>(flags) & 0xFFFF) | 0x20000, pane);
    }
  }
}

// Supplies the present tick and local time; the decision itself is made in CheckAlarmScheduleAt.
int CVideoWall::CheckAlarmSchedule(int channel, const char* alarmText, int trigger, int& flags) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return CheckAlarmScheduleAt(channel, alarmText, trigger, flags, GetTickCount(), now);
}

// Returns 1 with flags set from the first schedule in table order that the alarm text lists, that
// has the trigger and that covers the time. Otherwise it returns 0 and leaves flags untouched.
int CVideoWall::CheckAlarmScheduleAt(int channel, const char* alarmText, int trigger, int& flags, DWORD tickMs,
                                     const SYSTEMTIME& now) {
  if (!alarmText || !*alarmText || channel < 0 || channel >= kPaneCount) return 0;
  // The hold starts with every alarm past it, also one that matches no schedule.
  const DWORD holdMs = ClientSecondsMs(static_cast<unsigned>(g_alarmHoldTime > 0 ? g_alarmHoldTime : 0));
  // The hold is per channel, so a motion alarm also holds back an input alarm. The unsigned
  // difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 0x200, or 512
  // ms.
  if (m_lastAlarmTick[channel] != 0 && tickMs - m_lastAlarmTick[channel] < holdMs) return 0;
  // Zero stands for no alarm yet, so a tick of 0 is stored as 1.
  m_lastAlarmTick[channel] = tickMs ? tickMs : 1;

  // SYSTEMTIME counts from Sunday as 0, so the weekday here runs from 1 for Sunday to 7 for
  // Saturday.
  const int weekday = now.wDayOfWeek + 1;
  // Seconds are left out: 08:30:59 counts as 30600, so a period ending at 30600 still matches
  // throughout that minute.
  const int t = now.wHour * 3600 + now.wMinute * 60;
  // The operator edits and deletes schedules on the UI thread meanwhile: a name or period read
  // without the tables' lock can be one that is being freed.
  ScheduleTableLock lock;
  for (int index = 0; index < kScheduleTableSize; ++index) {
    CString name;
    if (!CPublicSet::GetSchName(name, index, kAlarmScheduleKind) || name.IsEmpty()) continue;
    if (!ListHasEntry(alarmText, name)) continue;
    double value = 0;
    if (!CPublicSet::GetSchData(name, 0, value, kAlarmScheduleKind)) continue;
    const CSchTime first(value);
    // The triggers of the first period decide for the whole schedule; those of later periods are
    // not looked at.
    if (!(first.GetTriggers() & trigger)) continue;
    if (first.IsAllTime()) {
      flags = first.GetActions();
      return 1;
    }
    // Periods are read from 0 until GetSchData finds no more. Both ends belong to a period, and
    // one whose start is later than its end never matches.
    for (int period = 0; CPublicSet::GetSchData(name, period, value, kAlarmScheduleKind); ++period) {
      const CSchTime slot(value);
      if (slot.GetWeekday() == weekday && slot.StartSecondOfDay() <= t && t <= slot.EndSecondOfDay()) {
        flags = slot.GetActions();
        return 1;
      }
    }
  }
  return 0;
}
