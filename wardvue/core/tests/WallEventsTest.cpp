// Device events and alarms through the wall's queues to the video view, the alarm schedule
// check on a fixed clock, recording and snapshot folders, and the recording requests.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "WallHost.h"
#include "app/AppGlobals.h"
#include "devices/schedules/CSchTime.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "panelkit/records/CPublicSet.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"
#include "wall/alarms/CAlarmLogWriter.h"
#include "wall/alarms/ChannelStatus.h"
#include "wall/recording/StorageFolders.h"

namespace wall_test {
namespace {

// Runs one device, cam1, on a real view over the scripted module. Tests push events in at the
// module's end by login handle, then look at the far end: the pane's state, the messages the
// device list's recorder took, and the module's log of calls.
class WallEventsTest : public ::testing::Test {
 protected:
  // The module log is a file that outlives a test, so it is emptied before anything starts. The
  // recorder is cleared last, once the video plays, so that messages from the start cannot satisfy
  // a test's wait.
  void SetUp() override {
    ClearModuleLog();
    ASSERT_TRUE(host_.Ready());
    device_ = host_.Devices().Add("cam1", 'B');
    pane_ = host_.StartDevice(device_);
    ASSERT_TRUE(pane_ && pane_->m_playing);
    host_.Devices().Recorder().Clear();
  }
  // Uses the login handle as it is now: a test that zeroes device_->loginHandle has to keep the
  // old one and call the module itself.
  bool Raise(int code) { return host_.Module().RaiseEvent(device_->loginHandle, code, 4) != 0; }

  WallHost host_{"BHMQ", "ScriptedModule.dll"};
  _stDEVINFO* device_ = nullptr;
  CVideoPane* pane_ = nullptr;
};

TEST_F(WallEventsTest, OtherLayersCodesAreReadAsTheirTwinsAndFrameTicksAreHarmless) {
  ASSERT_TRUE(Raise(14));  // reconnecting, as other layers number it
  ASSERT_TRUE(host_.WaitFor([&] { return pane_->GetState() == CVideoPane::kReconnecting; }));
  ASSERT_TRUE(Raise(15));  // video running
  ASSERT_TRUE(host_.WaitFor([&] { return pane_->GetState() == CVideoPane::kPlaying; }));
  ASSERT_TRUE(Raise(32));
  ASSERT_TRUE(Raise(33));
  ASSERT_TRUE(Raise(DEV_EVENT_PANE_STATE));  // a marker: handled after the two before it
  ASSERT_TRUE(host_.WaitFor([&] { return pane_->GetState() == 4u; }));
  // The marker shows that both reports were handled; pumping then lets through whatever they may
  // have posted, so that a stop or a message box would show in the checks below.
  testing_support::PumpPending();
  EXPECT_TRUE(pane_->m_playing) << "a frame-count report never stops the video";
  EXPECT_EQ(host_.Boxes().find("fault"), std::string::npos);
  EXPECT_EQ(ModuleLog().find("StopRealPlay"), std::string::npos);
}

TEST_F(WallEventsTest, AFailedConnectionWithoutALoginIsRejectedAndShownAsAFailure) {
  g_settings.CtrlBit &= static_cast<uint8_t>(~CTRL_RECONNECT);  // else the module's reconnect owns it
  const unsigned handle = device_->loginHandle;
  // The event still has to name the handle the module knows, so it is saved before the device
  // loses its login.
  device_->loginHandle = 0;
  ASSERT_TRUE(host_.Module().RaiseEvent(handle, DEV_EVENT_CONNECT_FAILED, 4));
  ASSERT_TRUE(host_.WaitFor([&] { return host_.Devices().Recorder().Received(UM_DEVICE_VIDEO_ENDED, 22); }));
  EXPECT_NE(host_.Boxes().find("Connection failed."), std::string::npos);
  EXPECT_EQ(pane_->m_channel, -1);
  EXPECT_EQ(pane_->GetState(), CVideoPane::kStarting);
}

TEST_F(WallEventsTest, RecordEndsClearTheIndicatorAndADoneRecordFreesALatchedAlarm) {
  const struct {
    int code;
    bool stopsRecord;
    bool releasesLatch;
  } cases[] = {{DEV_EVENT_RECORD_DONE, true, true}, {DEV_EVENT_RECORD_FAILED, true, false}};
  for (const auto& c : cases) {
    // Emptied for each case, or the StopRecord logged by the first would satisfy the wait of the
    // second.
    ClearModuleLog();
    // The state of a running alarm recording is set by hand, in the pane, the channel status and
    // the view, so that only the raised event can undo it.
    pane_->SetRecording(1);
    pane_->m_recordKind = CVideoPane::kAlarmRecord;
    LatchChannelAlarm(pane_->m_channel, ChannelStatus::kMotion);
    host_.View().m_scheduleRecordOn[pane_->m_channel] = 1;
    ASSERT_TRUE(Raise(c.code));
    ASSERT_TRUE(host_.WaitFor([&] { return !pane_->IsRecording(); })) << c.code;
    EXPECT_EQ(pane_->m_recordKind, CVideoPane::kNoRecord);
    EXPECT_EQ(host_.View().m_scheduleRecordOn[pane_->m_channel], 0);
    EXPECT_EQ(host_.WaitFor([] { return ModuleLog().find("StopRecord") != std::string::npos; }, 5000), c.stopsRecord)
        << c.code;
    // When a release is expected the wait ends as soon as it comes. For the failed record the
    // whole 3 seconds must run out with the latch still on, as that is the only way to see that
    // nothing released it.
    const bool released = host_.WaitFor([&] { return GetChannelStatus(pane_->m_channel).latched == 0; }, 3000);
    EXPECT_EQ(released, c.releasesLatch) << c.code;
    // The failed record leaves its channel latched; cleared so that nothing later starts from that
    // state.
    ClearChannelStatus(pane_->m_channel);
  }
}

// --- The alarm schedule check -----------------------------------------------------------

CSchTime Period(int weekday, int h0, int m0, int s0, int h1, int m1, int s1, int triggers, int actions) {
  // Triggers and actions are bit sets that end up in one flag byte: triggers 1 with actions 6
  // reads back as 0x08 | 6, which is 0x0E. The all-time mark is a further bit, 0x40, which callers
  // set afterwards.
  CSchTime period;
  period.SetTimes(h0, m0, s0, h1, m1, s1);
  period.SetWeekday(weekday);
  period.SetTriggers(triggers);
  period.SetActions(actions);
  return period;
}

// Weekdays count from 1 for Sunday here and from 0 in SYSTEMTIME, so 2 becomes 1, Monday. The day
// of the month stays 0: the result serves for comparing weekday and time of day, but Windows would
// not convert it as a date.
SYSTEMTIME At(int weekday, int hour, int minute, int second) {
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 12;
  time.wDayOfWeek = static_cast<WORD>(weekday - 1);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  return time;
}

// Calls the schedule check directly with a made-up tick and clock, so holds of many seconds and
// any weekday can be tried without waiting and without a device.
class AlarmScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Ready());
    // Set after the host is built, because its constructor works out the hold anew from default
    // settings.
    g_alarmHoldTime = 20;
  }
  // The assertion sits in a helper, so a failed insert ends the helper and marks the test failed,
  // but the test's own body runs on.
  void Add(const char* name, const CSchTime& period) { ASSERT_TRUE(CPublicSet::InsertSchData(name, period.AsDouble(), 1)); }
  int Check(int channel, const char* text, int trigger, DWORD tick, const SYSTEMTIME& now, int& flags) {
    // A value no flag byte can have, so that flags left from an earlier check cannot pass for this
    // one's.
    flags = -1;
    return host_.Wall().CheckAlarmScheduleAt(channel, text, trigger, flags, tick, now);
  }

  WallHost host_{"BHMQ", "ScriptedModule.dll"};
};

TEST_F(AlarmScheduleTest, PeriodsWeekdaysAndWholeNames) {
  Add("day", Period(2, 8, 0, 0, 8, 30, 0, 1, 6));  // Monday 08:00-08:30, motion, snapshot+record
  int flags = 0;
  // Seconds are not counted: 08:30:59 still matches, 07:59:59 does not.
  EXPECT_EQ(Check(0, "day:", 1, 100000, At(2, 8, 30, 59), flags), 1);
  EXPECT_EQ(flags, 0x08 | 6) << "the whole flag byte: triggers and actions";
  // Each check takes a channel of its own because the hold is kept by channel. A second check on
  // channel 0 at the same tick would give 0 whatever the schedule said.
  EXPECT_EQ(Check(1, "day:", 1, 100000, At(2, 7, 59, 59), flags), 0);
  EXPECT_EQ(Check(2, "day:", 1, 100000, At(3, 8, 10, 0), flags), 0) << "Tuesday";
  EXPECT_EQ(Check(3, "xday:", 1, 100000, At(2, 8, 10, 0), flags), 0) << "whole names only";
  EXPECT_EQ(Check(4, "", 1, 100000, At(2, 8, 10, 0), flags), 0);
}

// The first alarm, on a Tuesday, matches nothing but starts the 20 s hold at tick 100000. At
// 105000 the period matches, yet only 5 s have gone. At 121000 it is 21 s since the first and the
// alarm passes. It is only 16 s since the second, so a held alarm does not start the hold again.
TEST_F(AlarmScheduleTest, TheHoldStartsAlsoWithAnAlarmThatMatchedNothing) {
  Add("day", Period(2, 8, 0, 0, 9, 0, 0, 1, 1));
  int flags = 0;
  EXPECT_EQ(Check(0, "day:", 1, 100000, At(3, 8, 10, 0), flags), 0);
  EXPECT_EQ(Check(0, "day:", 1, 105000, At(2, 8, 10, 0), flags), 0) << "held for 20 s";
  EXPECT_EQ(Check(0, "day:", 1, 121000, At(2, 8, 10, 0), flags), 1);
}

TEST_F(AlarmScheduleTest, ASkippedFirstPeriodAnAllTimeScheduleAndAHoleInTheTable) {
  Add("input", Period(2, 0, 0, 0, 23, 59, 59, 2, 1));  // arms external input only
  // Its own weekday and times would not fit the check below, a Thursday at 03:00: the all-time
  // mark alone makes it match.
  CSchTime always = Period(1, 0, 0, 0, 0, 0, 0, 1, 4);
  always.SetAllTime(1);
  Add("always", always);
  Add("gone", Period(2, 0, 0, 0, 23, 59, 59, 1, 2));
  CPublicSet::SchReset(1, "gone");  // leaves an empty entry between the others
  Add("late", Period(2, 0, 0, 0, 23, 59, 59, 1, 2));
  int flags = 0;
  EXPECT_EQ(Check(0, "input:always:", 1, 100000, At(5, 3, 0, 0), flags), 1)
      << "a schedule that does not arm motion is passed over";
  // All-time mark, motion trigger and action 4 together: 0x4C. The flags come from the schedule
  // that matched, with nothing mixed in from the one passed over.
  EXPECT_EQ(flags, 0x40 | 0x08 | 4);
  // The entry for "late" lies behind the hole, so a search that stopped at the first empty entry
  // would miss it.
  EXPECT_EQ(Check(1, "input:late:", 1, 100000, At(2, 3, 0, 0), flags), 1);
  EXPECT_EQ(flags, 0x08 | 2);
  // The same schedule that was passed over for motion matches once the trigger is 2.
  EXPECT_EQ(Check(2, "input:", 2, 100000, At(2, 3, 0, 0), flags), 1);
}

// The operator deletes the schedule while an alarm comes: the check waits for the tables' lock
// and sees the tables as the deletion left them, never a schedule half gone.
TEST_F(AlarmScheduleTest, TheCheckWaitsForAScheduleChangeUnderWay) {
  CSchTime always = Period(1, 0, 0, 0, 0, 0, 0, 1, 4);
  always.SetAllTime(1);
  Add("night", always);
  // The check gives 0 or 1, so -1 means that it has not returned yet.
  std::atomic<int> result{-1};
  bool ranAhead = false;
  std::thread alarm;
  {
    // The inner block ends before the join, and must: the check waits for this lock, so joining
    // while still holding it would wait for ever.
    ScheduleTableLock editing;
    alarm = std::thread([&] {
      int flags = 0;
      result = host_.Wall().CheckAlarmScheduleAt(0, "night:", 1, flags, 100000, At(2, 3, 0, 0));
    });
    // Time for the check to run past the lock, were it not held up by it.
    ranAhead = WallHost::WaitFor([&] { return result != -1; }, 1500);
    CPublicSet::SchReset(1, "night");
  }
  alarm.join();
  EXPECT_FALSE(ranAhead);
  EXPECT_EQ(result, 0) << "the deleted schedule no longer matches";
}

// --- Alarms end to end on the scripted device ----------------------------------------------

TEST_F(WallEventsTest, AMotionAlarmInsideItsScheduleRecordsSnapsAndLogsOnceWithinTheHold) {
  // Actions 7 holds the snapshot and record bits that make up 6, and bit 1 besides.
  CSchTime always = Period(1, 0, 0, 0, 0, 0, 0, 1, 7);
  always.SetAllTime(1);
  ASSERT_TRUE(CPublicSet::InsertSchData("always", always.AsDouble(), 1));
  // A device names its schedules in one text, each name closed by a colon.
  std::snprintf(device_->alarmSchedules, sizeof device_->alarmSchedules, "%s", "always:");
  g_alarmHoldTime = 30;
  // Two pictures for one alarm, so file names ending in _1.jpg and _2.jpg are looked for below.
  g_settings.sch_alaCFreq = 2;
  host_.Module().SetResult("StartRecord", -4);  // the alarm recording fails: no record name
  ASSERT_TRUE(host_.Module().RaiseAlarm(device_->loginHandle, DEV_ALARM_MOTION, nullptr, 0));
  ASSERT_TRUE(host_.WaitFor([&] { return host_.Devices().Recorder().Received(UM_DEVICE_ALARM, 1); }));
  // With the recording refused, no record-done event will come to free the channel, so the failed
  // start itself has to leave it unlatched.
  ASSERT_TRUE(host_.WaitFor([&] { return GetChannelStatus(pane_->m_channel).latched == 0; }));
  std::string snapFolder = host_.Folder() + "\\Snap\\cam1\\";
  const std::string log = ModuleLog();
  EXPECT_NE(log.find("CaptureJPEGPicture " + std::to_string(device_->loginHandle) + " " + snapFolder + "A"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("_2.jpg"), std::string::npos) << log;
  // The request is logged although its result was set to -4, which shows that the recording was
  // tried and not skipped.
  EXPECT_NE(log.find("StartRecord " + std::to_string(device_->loginHandle) + " " + host_.Folder() + "\\Record\\cam1\\A"),
            std::string::npos)
      << log;
  EXPECT_FALSE(pane_->IsRecording());
  // A second alarm within the hold adds nothing.
  ASSERT_TRUE(host_.Module().RaiseAlarm(device_->loginHandle, DEV_ALARM_MOTION, nullptr, 0));
  // Nothing signals that an alarm was swallowed, so the second one gets time to come through and
  // do its harm before the count is taken.
  Sleep(500);
  testing_support::PumpPending();
  // The line reaches the log once the view's alarm-log timer has run.
  const CString path = CAlarmLogWriter::LogPath();
  // Waits for at least one line and not for exactly one: a double entry then fails in the count
  // below instead of running out the wait.
  ASSERT_TRUE(host_.WaitFor([&] { return CPublicSet::GetDbCount("cam1", path) >= 1; }));
  Sleep(500);
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", path), 1);
  const std::string line = CPublicSet::GetValueIndex("cam1", 1, path);
  EXPECT_NE(line.find("alarm_type=1,"), std::string::npos) << line;
  EXPECT_NE(line.find("proce_type=2,"), std::string::npos) << line;
  // The end of the first picture's name, the separator and the start of the second's: one line
  // carries both pictures.
  EXPECT_NE(line.find("_1.jpg;A"), std::string::npos) << line;
  EXPECT_NE(line.find(",recDoc=,"), std::string::npos) << line;
}

// --- Recording and snapshots --------------------------------------------------------------

TEST(StorageFoldersTest, RootsNamesAndRefusedNames) {
  RecordFolder records;
  const std::string root = records.Folder() + "\\data";
  g_appDir = (records.Folder() + "\\program\\").c_str();
  CreateDirectoryA((records.Folder() + "\\program").c_str(), nullptr);
  CreateDirectoryA(root.c_str(), nullptr);
  // A closing backslash on the storage path makes no difference, and an empty path falls back to
  // the program folder. With an alias the snap folder ends in a backslash and the record folder
  // does not; without one neither does. An alias with a path separator or ".." is refused, and
  // both results stay empty.
  struct Case {
    std::string storage;
    const char* alias;
    bool made;
    std::string record, snap;
  } cases[] = {
      {root, "gate", true, root + "\\Record\\gate", root + "\\Snap\\gate\\"},
      {root + "\\", "gate", true, root + "\\Record\\gate", root + "\\Snap\\gate\\"},
      {"", "gate", true, records.Folder() + "\\program\\Record\\gate", records.Folder() + "\\program\\Snap\\gate\\"},
      {root, "", true, root + "\\Record", root + "\\Snap"},
      {root, "..\\x", false, "", ""},
      {root, "a/b", false, "", ""},
      {root, "..", false, "", ""},
  };
  for (const Case& c : cases) {
    std::snprintf(g_settings.file_path, sizeof g_settings.file_path, "%s", c.storage.c_str());
    CString record, snap;
    EXPECT_EQ(RecordFolderOf(c.alias, record), c.made) << c.storage << " " << c.alias;
    EXPECT_EQ(SnapFolderOf(c.alias, snap), c.made) << c.storage << " " << c.alias;
    EXPECT_EQ(std::string(record), c.record);
    EXPECT_EQ(std::string(snap), c.snap);
    if (c.made) {
      // The folder must exist on disk by now, not only be named.
      EXPECT_NE(GetFileAttributesA(record), INVALID_FILE_ATTRIBUTES);
    }
  }
  // The settings are global, and the path set last lies in this test's own folder.
  g_settings.file_path[0] = '\0';
  EXPECT_GT(GetFreeSpaceMB(root.c_str()), 0.0);
  EXPECT_EQ(GetFreeSpaceMB("Q:\\nowhere\\at\\all"), kUnknownFreeSpace);
  EXPECT_EQ(GetFreeSpaceMB(""), kUnknownFreeSpace);
}

TEST_F(WallEventsTest, ScheduleRecordsTakeTheShorterOfPeriodAndSlot) {
  // The period is in minutes and the slot in seconds: 60 minutes are 3600 s, so a slot of 1200 s
  // is recorded whole and one of 7200 s is cut to 3600.
  g_recordPeriod = 60;
  host_.Module().SetState(1, 1, 1);  // the device does not record on its own
  for (const auto& c : {std::make_pair(1200, 1200), std::make_pair(7200, 3600)}) {
    ClearModuleLog();
    // Put back so that the check below sees what this call set and not what the last round left.
    pane_->m_recordKind = CVideoPane::kNoRecord;
    EXPECT_EQ(host_.View().OnScheduleRecord(c.first, PointerParam(pane_)), 0);
    const std::string log = ModuleLog();
    EXPECT_NE(log.find("\\Record\\cam1\\S"), std::string::npos) << log;
    // The line end belongs to the text looked for: without it, 3600 would also be found at the
    // start of a longer number.
    EXPECT_NE(log.find(".asf 2 0 " + std::to_string(c.second) + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(pane_->m_recordKind, CVideoPane::kScheduleRecord);
    EXPECT_EQ(host_.View().m_scheduleRecordOn[pane_->m_channel], 1);
  }
  // A device that says it records already gets no file; a failed query starts one.
  ClearModuleLog();
  host_.Module().SetState(1, 1, 0);
  pane_->m_recordKind = CVideoPane::kNoRecord;
  host_.View().OnScheduleRecord(600, PointerParam(pane_));
  EXPECT_EQ(ModuleLog().find("StartRecord"), std::string::npos);
  // The pane counts as recording by schedule even though no file was started.
  EXPECT_EQ(pane_->m_recordKind, CVideoPane::kScheduleRecord);
  // The last 0 is the same state that meant recording above, but the middle 0 makes the query
  // fail, so that state must not be believed.
  host_.Module().SetState(1, 0, 0);
  pane_->m_recordKind = CVideoPane::kNoRecord;
  host_.View().OnScheduleRecord(600, PointerParam(pane_));
  EXPECT_NE(ModuleLog().find("StartRecord"), std::string::npos);
}

// Timer 12 wakes the record supervisor's pass (first 5 s after the view starts, then every
// second): a recording the device ended is stopped, and so is the next one, later.
TEST_F(WallEventsTest, TheViewsOwnPassesStopEachRecordingTheDeviceEnded) {
  // A second round shows that the timer goes on waking the pass after it has once stopped a
  // recording.
  for (int round = 0; round < 2; ++round) {
    host_.Module().SetState(1, 1, 0);  // recording
    ASSERT_GT(host_.View().ToggleManualRecord(pane_, 1), 0) << round;
    pane_->SetRecording(1);  // as the record button marks it
    // No record event is raised, so the mark can only go if the pass asks the module for its
    // state.
    host_.Module().SetState(1, 1, 1);  // the device stopped on its own
    EXPECT_TRUE(host_.WaitFor([&] { return !pane_->IsRecording(); }, 20000)) << round;
  }
}

TEST_F(WallEventsTest, ManualRecordingEndsAnAlarmRecordingAndAFailedStartSetsNoFlag) {
  // An alarm recording in name only: the kind and the latch are all that the manual start has to
  // clear away.
  pane_->m_recordKind = CVideoPane::kAlarmRecord;
  LatchChannelAlarm(pane_->m_channel, ChannelStatus::kMotion);
  EXPECT_GT(host_.View().ToggleManualRecord(pane_, 1), 0);
  EXPECT_EQ(GetChannelStatus(pane_->m_channel).latched, 0);
  EXPECT_EQ(pane_->m_recordKind, CVideoPane::kManualRecord);
  EXPECT_NE(ModuleLog().find("\\Record\\cam1\\M"), std::string::npos);

  host_.Module().SetResult("StartRecord", -1);
  // The first start left the pane marked as a manual recording; without this the check after the
  // failed start would see that old mark.
  pane_->m_recordKind = CVideoPane::kNoRecord;
  EXPECT_LE(host_.View().ToggleManualRecord(pane_, 1), 0);
  EXPECT_EQ(pane_->m_recordKind, CVideoPane::kNoRecord);
  EXPECT_EQ(host_.View().m_manualRecordOn[pane_->m_channel], 0);

  // Only cam1 was started, so this pane has no device and both requests are turned down with -1.
  CVideoPane* idle = host_.Wall().GetPane(3);
  EXPECT_EQ(host_.View().ToggleManualRecord(idle, 1), -1);
  EXPECT_EQ(host_.View().TakeSnapshot(idle), -1);
}

}  // namespace
}  // namespace wall_test
