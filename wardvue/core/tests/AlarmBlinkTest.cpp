// The alarm indicator and the shared siren: scenarios over a recording host and the sound log.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "devices/list/CAlarmBlink.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;

class RecordingHost : public IAlarmBlinkHost {
 public:
  std::map<CVideoPane*, int> rows;  // windows that show a listed device, with their row
  std::map<int, std::string> images;  // row -> the images it showed, in order
  std::map<CVideoPane*, int> alarming;
  int ticksStarted = 0;
  int sirenSeconds = 3;

  bool RowOfWindow(CVideoPane* window, int* row) override {
    const auto found = rows.find(window);
    if (found == rows.end()) return false;
    *row = found->second;
    return true;
  }
  void SetAlarming(CVideoPane* window, int on) override { alarming[window] = on; }
  void SetIndicator(int row, int image) override { images[row] += std::to_string(image); }
  int SirenSeconds() override { return sirenSeconds; }
  void StartTicks() override { ++ticksStarted; }
};

CVideoPane* Window(int n) { return reinterpret_cast<CVideoPane*>(static_cast<intptr_t>(0x1000 + n)); }

class AlarmBlinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_SOUND_LOG", dir_.File("sound.txt").c_str());
    g_settings.wav_file[0] = 0;
    host_.rows = {{Window(1), 0}, {Window(2), 1}};
  }
  void TearDown() override { SetEnvironmentVariableA("WARDVUE_SEAM_SOUND_LOG", nullptr); }
  // The sound log with the flags left out: "play resource 222;stop;".
  std::string Sounds() const {
    std::string text = ReadFileBytes(dir_.File("sound.txt"));
    std::string out;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end - start);
      if (line.rfind("play resource", 0) == 0) line = line.substr(0, line.rfind(' '));
      out += line + ";";
      start = end + 1;
    }
    return out;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) blink_.Tick();
  }

  TempDir dir_;
  RecordingHost host_;
  CAlarmBlink blink_{host_};
};

TEST_F(AlarmBlinkTest, OneAlarmBlinksForTheSirenLengthThenRestsOnTheLight) {
  ASSERT_TRUE(blink_.OnDeviceAlarm(true, Window(1), 5));
  EXPECT_EQ(host_.ticksStarted, 1);
  Ticks(3);
  EXPECT_EQ(host_.images[0], "0404");  // blink 0, 4, 0, then the light stays
  EXPECT_EQ(host_.alarming[Window(1)], 0);
  EXPECT_FALSE(blink_.Entry(5).active);
  EXPECT_FALSE(blink_.SirenOn());
  EXPECT_EQ(Sounds(), "play resource 222;stop;");
  Ticks(2);
  EXPECT_EQ(host_.images[0], "0404");  // an ended entry is left alone
}

TEST_F(AlarmBlinkTest, SirenScenarios) {
  struct Alarm {
    bool siren;
    int window;
    int channel;
    int ticksAfter;
  };
  struct Case {
    const char* name;
    std::vector<Alarm> alarms;
    const char* sounds;
    bool sirenOnAfter;
  } cases[] = {
      // Two alarms that asked for it: the first to end stops the one siren for both.
      {"two sirens", {{true, 1, 0, 1}, {true, 2, 1, 2}}, "play resource 222;stop;", false},
      // An alarm without the siren changes nothing: a later alarm that asks for it sounds, and
      // the silent alarm's end leaves that siren on.
      {"silent first", {{false, 1, 0, 1}, {true, 2, 1, 2}}, "play resource 222;", true},
      // A window whose device is gone ends its entry without a row.
      {"gone", {{true, 9, 3, 1}}, "play resource 222;stop;", false},
  };
  for (const Case& c : cases) {
    DeleteFileA(dir_.File("sound.txt").c_str());
    RecordingHost host;
    host.rows = host_.rows;
    host.sirenSeconds = 3;
    CAlarmBlink blink(host);
    for (const Alarm& alarm : c.alarms) {
      ASSERT_TRUE(blink.OnDeviceAlarm(alarm.siren, Window(alarm.window), alarm.channel)) << c.name;
      for (int i = 0; i < alarm.ticksAfter; ++i) blink.Tick();
    }
    EXPECT_EQ(Sounds(), c.sounds) << c.name;
    EXPECT_EQ(blink.SirenOn(), c.sirenOnAfter) << c.name;
    if (std::string(c.name) == "gone") {
      EXPECT_TRUE(host.images.empty());
    }
    if (std::string(c.name) == "two sirens") {
      EXPECT_TRUE(blink.Entry(1).active);  // still blinks
    }
  }
}

TEST_F(AlarmBlinkTest, IgnoredAlarmsAndTheClosedList) {
  EXPECT_FALSE(blink_.OnDeviceAlarm(true, Window(1), -1));
  EXPECT_FALSE(blink_.OnDeviceAlarm(true, Window(1), 64));
  EXPECT_EQ(host_.ticksStarted, 0);
  ASSERT_TRUE(blink_.OnDeviceAlarm(true, Window(1), 0));
  blink_.Stop();
  EXPECT_FALSE(blink_.SirenOn());
  EXPECT_FALSE(blink_.OnDeviceAlarm(true, Window(2), 1));
  blink_.Tick();
  EXPECT_TRUE(host_.images.empty());
  EXPECT_EQ(Sounds(), "play resource 222;stop;");
}

}  // namespace
