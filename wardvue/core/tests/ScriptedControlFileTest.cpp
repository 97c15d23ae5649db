// The scripted module driven through its control file, as a test drives it inside a client
// that runs in another process: a private copy of the module in a folder of its own, so no
// other test's module sees the file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceModule.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"
#include "WallHost.h"

namespace wall_test {
namespace {

struct Raised {
  char letter;
  int channel;
  int code;
  int value;
  std::vector<unsigned char> data;
};

std::mutex g_raisedLock;
std::vector<Raised> g_raised;

void __stdcall OnEvent(char letter, void* block, void*) {
  const DeviceEventBlock* event = static_cast<const DeviceEventBlock*>(block);
  std::lock_guard<std::mutex> hold(g_raisedLock);
  g_raised.push_back(Raised{letter, event->channel, event->eventCode, event->value, {}});
}

void __stdcall OnAlarm(char letter, void* block, void*) {
  const DeviceAlarmBlock* alarm = static_cast<const DeviceAlarmBlock*>(block);
  const unsigned char* bytes = static_cast<const unsigned char*>(alarm->data);
  std::lock_guard<std::mutex> hold(g_raisedLock);
  g_raised.push_back(Raised{letter, alarm->channel, alarm->alarmType, alarm->length,
                            bytes ? std::vector<unsigned char>(bytes, bytes + alarm->length) : std::vector<unsigned char>()});
}

size_t RaisedCount() {
  std::lock_guard<std::mutex> hold(g_raisedLock);
  return g_raised.size();
}

TEST(ScriptedControlFile, LinesAppendedToTheFileScriptResultsAndRaiseEventsAndAlarmsOnce) {
  testing_support::TempDir folder;
  ASSERT_TRUE(CopyFileA((TestFolder() + "ScriptedModule.dll").c_str(), folder.File("ScriptedModule.dll").c_str(), FALSE));
  const std::string control = folder.File("ScriptedModule.ctl");
  std::ofstream(control, std::ios::binary) << "";
  // The module's control-file watch runs on a thread of its own from Init on: it is stopped
  // and the library unloaded on every way out of the test.
  struct LoadedModule {
    HMODULE library = nullptr;
    CDeviceModule* module = nullptr;
    ~LoadedModule() {
      if (module) {
        module->Cleanup();
        delete module;
      }
      if (library) FreeLibrary(library);
    }
  } loaded;
  loaded.library = LoadLibraryA(folder.File("ScriptedModule.dll").c_str());
  ASSERT_NE(loaded.library, nullptr);
  using Create = int(__stdcall*)(CDeviceModule**);
  auto create =
      reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(loaded.library, "CreateModuleInstance")));
  ASSERT_NE(create, nullptr);
  ASSERT_EQ(create(&loaded.module), 1);
  CDeviceModule* module = loaded.module;
  char group[] = "239.255.255.250";
  ASSERT_EQ(module->Init(group, 8002, 10, nullptr), 1);
  char model[32] = {};
  const LoginHandle handle = module->Login("127.0.0.1", "admin", "secret", 80, model);
  ASSERT_NE(handle, 0u);
  module->SetEventCallBack(handle, 7, &OnEvent, nullptr);
  module->SetMessageCallBack(handle, 7, &OnAlarm, nullptr);

  std::ofstream(control, std::ios::binary | std::ios::app)
      << "result RealPlay -2\r\nletter H\r\nevent 0 14 3\r\nalarm " << handle << " 0 0102\r\nbogus 1\r\n";
  const std::string log = folder.File("ScriptedModule.log");
  ASSERT_TRUE(testing_support::WaitFor(
      [&] { return ReadText(log).find("Control bogus 1 -> 0") != std::string::npos; }, 20000))
      << ReadText(log);
  EXPECT_EQ(module->RealPlay(handle, nullptr), -2);
  {
    std::lock_guard<std::mutex> hold(g_raisedLock);
    ASSERT_EQ(g_raised.size(), 2u);
    EXPECT_EQ(g_raised[0].letter, 'H');
    EXPECT_EQ(g_raised[0].channel, 7);
    EXPECT_EQ(g_raised[0].code, 14);
    EXPECT_EQ(g_raised[0].value, 3);
    EXPECT_EQ(g_raised[1].code, DEV_ALARM_MOTION);
    EXPECT_EQ(g_raised[1].data, (std::vector<unsigned char>{1, 2}));
  }
  // A line half written waits for its end; lines already run are not run again.
  std::ofstream(control, std::ios::binary | std::ios::app) << "event 0 15";
  Sleep(500);
  EXPECT_EQ(RaisedCount(), 2u);
  std::ofstream(control, std::ios::binary | std::ios::app) << " 0\r\n";
  ASSERT_TRUE(testing_support::WaitFor([] { return RaisedCount() == 3; }, 20000));
}

}  // namespace
}  // namespace wall_test
