// The dispatcher as its one caller sees it: Switchyard.dll loaded by the program, module
// libraries loaded through ".\Yardmap.ini", every call routed by letter or login handle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "QivApi.h"
#include "support/TempDir.h"

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Keeps the trailing backslash, so a file name can be appended directly: "C:\a\t.exe" gives
// "C:\a\".
std::string ProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Finds a function in the recording module without loading it. The answer is null until the
// dispatcher has loaded the library, and several tests rely on that to see that nothing was
// loaded.
template <typename Fn>
Fn RecordingModuleExport(const char* name) {
  HMODULE module = GetModuleHandleA("RecordingModule.dll");
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty entry, so the number of lines equals the number of recorded
  // calls.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test runs in a fresh temporary current directory holding its own "Yardmap.ini". The
// dispatcher's tables last as long as the process, so each case needs a process of its own,
// which is how ctest runs them.
class Dispatcher : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body but not TearDown, so the old directory is saved
  // before the change.
  void SetUp() override {
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    previousDirectory_ = cwd;
    // The dispatcher looks for Yardmap.ini in the current directory, so this decides which
    // settings a test sees.
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.Path().c_str()));
    // The message box text ends up in this file, which Boxes reads back.
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", dir_.File("boxes.txt").c_str());
    if (auto clear = RecordingModuleExport<void (*)()>("RecordingModule_Clear")) clear();
  }
  // Leaves the temporary folder before dir_ is destroyed; Windows does not remove a directory that
  // is a process's current one.
  void TearDown() override {
    SetCurrentDirectoryA(previousDirectory_.c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
  }

  // Writes the whole file anew, so a second call drops the keys of the first. Extra keys land in
  // the DeviceType section and must end their own lines.
  void WriteYardmap(const std::string& letters, const std::string& extraKeys = "") {
    WriteFileBytes(dir_.File("Yardmap.ini"), "[DeviceType]\r\nDevice_Type=" + letters + "\r\n" + extraKeys);
  }
  // Every listed letter served by the recording module.
  void InitWith(const std::string& letters) {
    std::string keys;
    // For "BH" this yields a Device_B and a Device_H line, both naming the recording module.
    for (char letter : letters) keys += std::string("Device_") + letter + "=RecordingModule.dll\r\n";
    WriteYardmap(letters, keys);
    Qiv_Init(address_, 8002, 10, options_);
  }

  // Gives an empty text while the module is not loaded, so a test can look at the log at any time.
  static std::string Log() {
    auto log = RecordingModuleExport<const char* (*)()>("RecordingModule_Log");
    return log ? log() : "";
  }
  static std::vector<std::string> LogLines() { return Lines(Log()); }
  // Needs the recording module to be loaded, unlike the clearing in SetUp, which checks first.
  static void ClearLog() { RecordingModuleExport<void (*)()>("RecordingModule_Clear")(); }
  // Creation numbers of the instances that received Init, in order.
  static std::vector<int> InitialisedInstances() {
    // Each log line starts with the creation number of the instance that was called, and stoi
    // stops at the space after it.
    std::vector<int> instances;
    for (const std::string& line : LogLines())
      if (line.find(" Init ") != std::string::npos) instances.push_back(std::stoi(line));
    return instances;
  }
  // The instance that served the last login.
  static int LastLoginInstance() {
    // Later lines overwrite earlier ones, so the last login wins; -1 means that no login was
    // recorded.
    int instance = -1;
    for (const std::string& line : LogLines())
      if (line.find(" Login ") != std::string::npos) instance = std::stoi(line);
    return instance;
  }
  std::string Boxes() const { return ReadFileBytes(dir_.File("boxes.txt")); }

  TempDir dir_;
  std::string previousDirectory_;
  char address_[32] = "239.255.255.250";
  // Passed only by address: the tests compare the pointer the module received, not these bytes.
  unsigned char optionBytes_[4] = {25, 25, 25, 1};
  void* options_ = optionBytes_;
};

TEST_F(Dispatcher, WithoutYardmapItShowsTheBoxAndLoadsNothing) {
  EXPECT_EQ(Qiv_Init(address_, 8002, 10, options_), 0);
  EXPECT_EQ(Boxes(), "Failed,Please Set this Dll in Yardmap.ini!\n");
  // Null shows that no library was loaded, not merely that no instance was registered.
  EXPECT_EQ(GetModuleHandleA("RecordingModule.dll"), nullptr);
  EXPECT_EQ(Qiv_SearchDevice('B'), 0);
}

TEST_F(Dispatcher, EmptyDeviceTypeShowsTheBox) {
  // The library key is present, so it is the empty letter list alone that brings up the box.
  WriteYardmap("", "Device_B=RecordingModule.dll\r\n");
  EXPECT_EQ(Qiv_Init(address_, 8002, 10, options_), 0);
  EXPECT_THAT(Boxes(), HasSubstr("Failed,Please Set this Dll in Yardmap.ini!"));
  EXPECT_EQ(GetModuleHandleA("RecordingModule.dll"), nullptr);
}

TEST_F(Dispatcher, LettersBHNMakeSevenInstancesInOrder) {
  InitWith("BHN");
  EXPECT_EQ(Boxes(), "");
  std::vector<std::string> lines = LogLines();
  // One for B, five for H and one for N make seven, each recording a single Init call and nothing
  // else.
  ASSERT_EQ(lines.size(), 7u) << Log();
  char callerInit[64], seriesNInit[64];
  std::snprintf(callerInit, sizeof callerInit, " Init 239.255.255.250 8002 10 %p", options_);
  std::snprintf(seriesNInit, sizeof seriesNInit, " Init 238.255.255.250 12107 10 %p", options_);
  for (int i = 0; i < 6; ++i) EXPECT_THAT(lines[i], HasSubstr(callerInit)) << i;
  // N is last and shows its fixed address and port, with the caller's value and options unchanged.
  EXPECT_THAT(lines[6], HasSubstr(seriesNInit));
  std::vector<int> instances = InitialisedInstances();
  // Numbers without a gap show that no extra instance was made and dropped along the way.
  for (size_t i = 1; i < instances.size(); ++i) EXPECT_EQ(instances[i], instances[i - 1] + 1);

  // All seven start with no live stream: the first H login goes to the first H instance.
  ASSERT_NE(Qiv_Login('H', "10.0.0.9", "admin", "pw", 80, nullptr), 0u);
  // Index 0 is B's instance, so index 1 is the first of H.
  EXPECT_EQ(LastLoginInstance(), instances[1]);
}

TEST_F(Dispatcher, ModulesComeFromTheProgramFolderNotTheCurrentDirectory) {
  // A library of the same name but without a factory sits in the current directory.
  ASSERT_TRUE(CopyFileA((ProgramFolder() + "NoFactoryModule.dll").c_str(), "RecordingModule.dll", FALSE));
  InitWith("B");
  // Had the copy in the current directory been loaded, B would have no instance and this count
  // would be 0.
  EXPECT_EQ(InitialisedInstances().size(), 1u);
  char loaded[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("RecordingModule.dll"), loaded, MAX_PATH);
  // Compared without regard to case, as Windows paths may differ in case and still name the same
  // file.
  EXPECT_STRCASEEQ(loaded, (ProgramFolder() + "RecordingModule.dll").c_str());
}

TEST_F(Dispatcher, SeriesHLoginsFillOneInstanceWithEightStreamsBeforeTheNext) {
  InitWith("H");
  std::vector<int> instances = InitialisedInstances();
  ASSERT_EQ(instances.size(), 5u);

  std::vector<LoginHandle> handles;
  // Each round logs in and then starts a stream. Logins 0 to 7 see counts 0 to 7 on the first
  // instance; login 8 sees 8 and moves on to the second.
  for (int i = 0; i < 9; ++i) {
    LoginHandle handle = Qiv_Login('H', "10.0.0.1", "admin", "pw", 80, nullptr);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(LastLoginInstance(), instances[i < 8 ? 0 : 1]) << "login " << i;
    // The recording module answers 7, which the dispatcher never gives by itself, so a 7 proves
    // that the call arrived.
    EXPECT_EQ(Qiv_RealPlay(handle, nullptr), 7);
    handles.push_back(handle);
  }
  // Handle 3 belongs to the first instance, whose count drops from 8 to 7, so the next login fits
  // there again.
  EXPECT_EQ(Qiv_StopRealPlay(handles[3]), 7);
  ASSERT_NE(Qiv_Login('H', "10.0.0.1", "admin", "pw", 80, nullptr), 0u);
  EXPECT_EQ(LastLoginInstance(), instances[0]);

  // Search ignores the counts: it always reaches the first instance.
  Qiv_RealPlay(handles[3], nullptr);
  ClearLog();
  // With the count back at 8 a login would skip this instance, but a search must not.
  EXPECT_EQ(Qiv_SearchDevice('H'), 7);
  EXPECT_EQ(std::stoi(Log()), instances[0]);
}

TEST_F(Dispatcher, StopsWithoutStartsNeverPushACountBelowZero) {
  InitWith("H");
  std::vector<int> instances = InitialisedInstances();
  LoginHandle first = Qiv_Login('H', "10.0.0.1", "a", "p", 80, nullptr);
  // The count starts at 0 and must still be 0 after these twenty stops.
  for (int i = 0; i < 20; ++i) Qiv_StopRealPlay(first);
  // Were the count -20, it would take 28 starts to fill the instance instead of 8.
  for (int i = 0; i < 8; ++i) Qiv_RealPlay(first, nullptr);
  Qiv_Login('H', "10.0.0.1", "a", "p", 80, nullptr);
  // Eight starts have filled the first instance, so the login has to go to the second.
  EXPECT_EQ(LastLoginInstance(), instances[1]);
}

TEST_F(Dispatcher, LoginsWithoutAnInstanceOfTheirLetterGetAFreshOneEachTime) {
  // M always gets its own instance; Z has a library but is not in Device_Type.
  WriteYardmap("BM", "Device_B=RecordingModule.dll\r\nDevice_M=RecordingModule.dll\r\n"
                     "Device_Z=RecordingModule.dll\r\n");
  Qiv_Init(address_, 8002, 10, options_);
  std::vector<int> initialised = InitialisedInstances();
  // Start-up calls are removed, so an Init line found later could only come from a login.
  ClearLog();

  std::vector<int> served;
  std::vector<LoginHandle> handles;
  // Two logins for each letter, to show that the second does not reuse the module made for the
  // first.
  for (char letter : std::string("MMZZ")) {
    handles.push_back(Qiv_Login(letter, "10.0.0.2", "u", "p", 80, nullptr));
    ASSERT_NE(handles.back(), 0u);
    served.push_back(LastLoginInstance());
  }
  for (size_t i = 0; i < served.size(); ++i) {
    // For M this matters most: it has a start-up instance, and logins must still pass it by.
    EXPECT_EQ(std::count(initialised.begin(), initialised.end(), served[i]), 0) << "login " << i;
    // A count of 1 is the entry itself, so more would mean two logins shared an instance.
    EXPECT_EQ(std::count(served.begin(), served.end(), served[i]), 1) << "login " << i;
  }
  EXPECT_EQ(InitialisedInstances().size(), 0u) << "instances made at login get no Init";

  // Each handle routes to the instance that made it.
  ClearLog();
  Qiv_PTZControl(handles[1], 3, 4);
  // The second M handle is used, so a table that kept only one route for each letter would fail
  // here.
  EXPECT_EQ(std::stoi(Log()), served[1]);
}

// Each module library numbers its own logins from the same first value (the B and L builds
// both start there), so two modules can answer with equal handles.
TEST_F(Dispatcher, ModulesThatIssueEqualHandlesKeepTheirOwnLogins) {
  InitWith("BL");
  // Both modules now answer with the same handle. The forced value is the lowest one that is
  // accepted as a login.
  RecordingModuleExport<void (*)(LoginHandle)>("RecordingModule_ForceLoginResult")(kFirstLoginHandle);
  const LoginHandle first = Qiv_Login('B', "10.0.0.8", "u", "p", 80, nullptr);
  const int firstInstance = LastLoginInstance();
  const LoginHandle second = Qiv_Login('L', "10.0.0.9", "u", "p", 80, nullptr);
  const int secondInstance = LastLoginInstance();
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_NE(firstInstance, secondInstance);
  // The dispatcher numbers logins itself: the first gets kFirstLoginHandle and the second the
  // value after it.
  EXPECT_NE(first, second) << "one value cannot name two logins";

  const std::string moduleHandle = std::to_string(kFirstLoginHandle);
  // For the second login the caller's handle and the module's differ by one, so the log shows
  // whether the handle was translated.
  for (const auto& [handle, instance] : {std::pair{first, firstInstance}, std::pair{second, secondInstance}}) {
    ClearLog();
    EXPECT_EQ(Qiv_PTZControl(handle, 3, 4), 7);
    EXPECT_EQ(Log(), std::to_string(instance) + " PTZControl " + moduleHandle + " 3 4\n");
  }
  ClearLog();
  EXPECT_EQ(Qiv_Logout(first), 7);
  // Logging out the first login must not reach the second module, which knows the same number.
  EXPECT_EQ(Log(), std::to_string(firstInstance) + " Logout " + moduleHandle + "\n");
}

TEST_F(Dispatcher, AHandleKeepsItsRouteAfterLogout) {
  InitWith("B");
  LoginHandle handle = Qiv_Login('B', "10.0.0.3", "u", "p", 80, nullptr);
  // A real login, not a failure code or a refused one; a value below this limit would be read as a
  // letter.
  ASSERT_GE(handle, kFirstLoginHandle);
  EXPECT_EQ(Qiv_Logout(handle), 7);
  ClearLog();
  // A stop that arrives after the logout still gets the module's 7 and not the 0 of an unknown
  // handle.
  EXPECT_EQ(Qiv_StopRealPlay(handle), 7);
  EXPECT_THAT(Log(), HasSubstr("StopRealPlay"));
}

TEST_F(Dispatcher, UnknownHandlesAndLettersFailWithoutReachingAModule) {
  InitWith("B");
  ClearLog();
  // A handle that was never issued, so the route lookup comes back without a module.
  EXPECT_EQ(Qiv_Logout(0x12345), 0);
  EXPECT_EQ(Qiv_RealPlay(0x12345, nullptr), 0);
  EXPECT_EQ(Qiv_GetErrorMsg(0x12345), nullptr);
  EXPECT_EQ(Qiv_SearchDevice('Q'), 0);
  EXPECT_EQ(Qiv_Cleanup('Q'), 0);
  EXPECT_EQ(Qiv_SetMute(0, 0, 1), 0);
  // The one call here whose answer for a zero handle is -1.
  EXPECT_EQ(Qiv_InputDrawData(0, nullptr, 0, 0), -1);
  // An empty log shows that the answers above came from the dispatcher and not from a module.
  EXPECT_EQ(Log(), "");
}

TEST_F(Dispatcher, ALibraryWithoutFactoryGivesTheLetterNoInstance) {
  WriteYardmap("QB", "Device_Q=NoFactoryModule.dll\r\nDevice_B=RecordingModule.dll\r\n");
  Qiv_Init(address_, 8002, 10, options_);
  // Q is listed first, so B's single Init shows that loading went on after the failure.
  EXPECT_EQ(InitialisedInstances().size(), 1u) << "the next letter still loads";
  EXPECT_EQ(Qiv_SearchDevice('Q'), 0);
  // With no instance for Q, the login tries to make a fresh module from the same library and fails
  // again.
  EXPECT_EQ(Qiv_Login('Q', "10.0.0.4", "u", "p", 80, nullptr), 0u);
}

TEST_F(Dispatcher, AnExceptionWhileLoadingALetterSkipsOnlyThatLetter) {
  // The first H instance throws in Init: the other H instances are not tried, N still loads.
  // Probe the next creation number with one load first.
  InitWith("B");
  auto throwInInitOf = RecordingModuleExport<void (*)(int)>("RecordingModule_ThrowInInitOf");
  // Creation numbers go up by one, so the first H instance made next will carry this number.
  int next = InitialisedInstances().back() + 1;
  ClearLog();
  throwInInitOf(next);
  InitWith("HN");
  // No instance has the number -1, so this switches the throwing off.
  throwInInitOf(-1);
  std::vector<int> instances = InitialisedInstances();
  // The throwing instance recorded its Init before it threw, so the log holds one line for H and
  // one for N.
  ASSERT_EQ(instances.size(), 2u) << Log();
  // N follows directly after the first H instance, which shows that the other four were not made.
  EXPECT_EQ(instances[1], next + 1);
  EXPECT_THAT(LogLines()[1], HasSubstr("238.255.255.250 12107"));
  // The instance that threw was never registered, so H has nothing to search with.
  EXPECT_EQ(Qiv_SearchDevice('H'), 0);
  EXPECT_EQ(Qiv_SearchDevice('N'), 7);
}

TEST_F(Dispatcher, ALoginHandleThatWouldShadowALetterIsRefused) {
  InitWith("B");
  // 'B' is 66, the very key under which the letter's own instance is stored.
  RecordingModuleExport<void (*)(LoginHandle)>("RecordingModule_ForceLoginResult")('B');
  EXPECT_EQ(Qiv_Login('B', "10.0.0.5", "u", "p", 80, nullptr), 0u);
  // The module is told to close the session under its own handle, 66, since the caller received 0.
  EXPECT_THAT(Log(), HasSubstr("Logout 66"));
  ClearLog();
  EXPECT_EQ(Qiv_SearchDevice('B'), 7) << "the letter still routes to its own instance";
}

TEST_F(Dispatcher, AFailureCodeFromLoginComesBackUnchanged) {
  InitWith("B");
  RecordingModuleExport<void (*)(LoginHandle)>("RecordingModule_ForceLoginResult")(0x80000005u);
  // The top bit marks a failure code. It is returned as it is, without a new ID, and stays routed
  // so that the caller can ask for the error text.
  EXPECT_EQ(Qiv_Login('B', "10.0.0.5", "u", "p", 80, nullptr), 0x80000005u);
  EXPECT_THAT(Log(), Not(HasSubstr("Logout")));
}

TEST_F(Dispatcher, CleanupReachesEveryInstanceOnceWithLetterZero) {
  InitWith("BHN");
  // An instance made for one login is registered too.
  WriteYardmap("BHN", "Device_B=RecordingModule.dll\r\nDevice_H=RecordingModule.dll\r\n"
                      "Device_N=RecordingModule.dll\r\nDevice_M=RecordingModule.dll\r\n");
  // M is not in Device_Type, so this login makes a fresh instance; the rewritten file is what lets
  // it find a library.
  ASSERT_NE(Qiv_Login('M', "10.0.0.6", "u", "p", 80, nullptr), 0u);
  ClearLog();
  EXPECT_EQ(Qiv_Cleanup(0), 1);
  std::vector<std::string> lines = LogLines();
  // Seven start-up instances and the one made for M; a module reached through two routes must not
  // be counted twice.
  EXPECT_EQ(lines.size(), 8u) << Log();
  for (const std::string& line : lines) EXPECT_THAT(line, HasSubstr("Cleanup"));

  ClearLog();
  EXPECT_EQ(Qiv_Cleanup('H'), 1);
  // All five H instances, not just the one that a login would be given.
  EXPECT_EQ(LogLines().size(), 5u);
}

// Every function passes its arguments on unchanged and returns the module's result.
TEST_F(Dispatcher, EveryFunctionForwardsItsArguments) {
  InitWith("B");
  // 65535 is the largest port an unsigned short can hold, so narrowing it on the way would show in
  // the log.
  LoginHandle h = Qiv_Login('B', "10.0.0.7", "admin", "secret", 65535, const_cast<char*>("x"));
  ASSERT_NE(h, 0u);
  EXPECT_THAT(Log(), HasSubstr("Login 10.0.0.7 admin secret 65535 x -> "));
  // The module is called with the handle it issued, whatever value the caller holds.
  const std::string log = Log();
  // Skips the arrow and its space, 3 characters, to reach the handle the module printed.
  const size_t issued = log.find("-> ") + 3;
  // Takes the digits up to the end of the line. Expected texts use this module handle, while the
  // calls use h.
  const auto H = log.substr(issued, log.find('\n', issued) - issued);

  // Shared by many cases, which all expect "txt", so a call that changed it would make later cases
  // fail.
  char text[] = "txt";
  int number = 0;
  unsigned unumber = 0;
  void* window = reinterpret_cast<void*>(0x1234);
  void* user = reinterpret_cast<void*>(0x5678);
  POINT point{11, 12};
  RECT rect{1, 2, 3, 4};
  // Prints a pointer with %p as the recording module does, so that the texts can be compared.
  auto P = [](const void* p) {
    char s[32];
    std::snprintf(s, sizeof s, "%p", p);
    return std::string(s);
  };
  struct Case {
    // Results are cast to int where needed, so that calls with different return types fit one
    // table.
    std::function<int()> call;
    std::string expected;
  };
  // Cases run in this order on one login. Logout and Cleanup come last, and Cleanup still finds
  // the module because logging out removes no route. Pointer arguments are expected as addresses,
  // which shows that the module gets the caller's own buffer and not a copy.
  const std::vector<Case> cases = {
      {[&] { return Qiv_SetSearchCallBack('B', nullptr, user); }, "SetSearchCallBack " + P(user)},
      {[&] { return Qiv_SearchDevice('B'); }, "SearchDevice"},
      {[&] { return Qiv_SetConnectTime(h, 5); }, "SetConnectTime " + H + " 5"},
      {[&] { return Qiv_SetReconnect(h, 6); }, "SetReconnect " + H + " 6"},
      {[&] { return Qiv_RealPlay(h, window); }, "RealPlay " + H + " " + P(window)},
      {[&] { return Qiv_SetRealPlayMode(h, 1, -2, 3, 4); }, "SetRealPlayMode 1 -2 3 4"},
      {[&] { return Qiv_StopRealPlay(h); }, "StopRealPlay " + H},
      {[&] { return Qiv_SetDrawWnd(h, window); }, "SetDrawWnd " + H + " " + P(window)},
      {[&] { return Qiv_SetRealDataCallBack(h, 9, nullptr, user); }, "SetRealDataCallBack " + H + " 9 " + P(user)},
      {[&] { return Qiv_SetEventCallBack(h, 9, nullptr, user); }, "SetEventCallBack " + H + " 9 " + P(user)},
      {[&] { return Qiv_SetDecCallBack(h, 9, nullptr, user); }, "SetDecCallBack " + H + " 9 " + P(user)},
      {[&] { return Qiv_SetMessageCallBack(h, 9, nullptr, user); }, "SetMessageCallBack " + H + " 9 " + P(user)},
      {[&] { return Qiv_SetDrawCallBack(h, 9, nullptr, user); }, "SetDrawCallBack " + H + " 9 " + P(user)},
      {[&] { return Qiv_PTZControl(h, 3, 4); }, "PTZControl " + H + " 3 4"},
      {[&] { return Qiv_PTZControlEx(h, 5); }, "PTZControlEx " + H + " 5"},
      {[&] { return Qiv_PTZPreset(h, 1, 2); }, "PTZPreset " + H + " 1 2"},
      {[&] { return Qiv_TransPTZ(h, text, 3); }, "TransPTZ " + H + " txt 3"},
      {[&] { return Qiv_SetVolume(h, 1, -5); }, "SetVolume " + H + " 1 -5"},
      {[&] { return Qiv_GetVolume(h, 1, &number); }, "GetVolume " + H + " 1 " + P(&number)},
      {[&] { return Qiv_SetMute(h, 1, 1); }, "SetMute " + H + " 1 1"},
      {[&] { return Qiv_GetMute(h, 1, &unumber); }, "GetMute " + H + " 1 " + P(&unumber)},
      {[&] { return Qiv_GetState(h, 2, &number); }, "GetState " + H + " 2 " + P(&number)},
      {[&] { return static_cast<int>(Qiv_Playback('B', text, window)); }, "Playback txt " + P(window)},
      {[&] { return Qiv_StopPlayback(h); }, "StopPlayback " + H},
      {[&] { return Qiv_PlayBackControl(h, 2, -3, &number); }, "PlayBackControl " + H + " 2 -3 " + P(&number)},
      {[&] { return Qiv_StartRecord(h, text, 1, 2, -3); }, "StartRecord " + H + " txt 1 2 -3"},
      {[&] { return Qiv_StopRecord(h); }, "StopRecord " + H},
      {[&] { return Qiv_CapturePicture(h, text); }, "CapturePicture " + H + " txt"},
      {[&] { return Qiv_CaptureJPEGPicture(h, text); }, "CaptureJPEGPicture " + H + " txt"},
      {[&] { return Qiv_SetPlayerBufNumber(h, 4); }, "SetPlayerBufNumber " + H + " 4"},
      {[&] { return Qiv_SetAutoAdjust(h); }, "SetAutoAdjust " + H},
      {[&] { return Qiv_GetAutoAdjust(h); }, "GetAutoAdjust " + H},
      {[&] { return Qiv_StartVoiceCom(h, 8, nullptr, user); }, "StartVoiceCom " + H + " 8 " + P(user)},
      {[&] { return Qiv_StopVoiceCom(h); }, "StopVoiceCom " + H},
      {[&] { return Qiv_VoiceComSendData(h, reinterpret_cast<unsigned char*>(text), 3, 2); },
       "VoiceComSendData " + H + " txt 3 2"},
      {[&] { return Qiv_GetSDKVersion('B', text); }, "GetSDKVersion txt"},
      {[&] { return Qiv_InputDrawData(h, text, 1, 2); }, "InputDrawData " + H + " txt 1 2"},
      {[&] { return Qiv_ClearDrawData(h, text, 1); }, "ClearDrawData " + H + " txt 1"},
      {[&] { return Qiv_SelectPic(h, point); }, "SelectPic " + H + " 11 12"},
      {[&] { return Qiv_MouseMove(h, 3, point, rect); }, "MouseMove " + H + " 3 11 12 1 2 3 4"},
      {[&] { return Qiv_EnablePic(h, text, 1, 2); }, "EnablePic " + H + " txt 1 2"},
      {[&] { return Qiv_GetPicInfo(h, &number, &number); }, "GetPicInfo " + H + " " + P(&number) + " " + P(&number)},
      {[&] { return Qiv_SetConfig(h, 1, text, 16); }, "SetConfig " + H + " 1 " + P(text) + " 16"},
      {[&] { return Qiv_GetConfig(h, 2, text, 12); }, "GetConfig " + H + " 2 " + P(text) + " 12"},
      {[&] { return Qiv_GetPlayRate(h, &number, &number); }, "GetPlayRate " + H + " " + P(&number) + " " + P(&number)},
      {[&] { return Qiv_GetPlayerHandle(h, 77); }, "GetPlayerHandle " + H + " 77"},
      {[&] { return Qiv_Upgrade('B', user); }, "Upgrade " + P(user)},
      {[&] { return Qiv_GetSupportAttr(h, text); }, "GetSupportAttr " + H + " txt"},
      {[&] { return Qiv_PauseDecode(h); }, "PauseDecode " + H},
      {[&] { return Qiv_ResumeDecode(h); }, "ResumeDecode " + H},
      {[&] { return Qiv_GetMediaAttr(h, text); }, "GetMediaAttr " + H + " txt"},
      {[&] { return Qiv_Logout(h); }, "Logout " + H},
      {[&] { return Qiv_Cleanup('B'); }, "Cleanup"},
  };
  for (const Case& c : cases) {
    ClearLog();
    int result = c.call();
    // One line for each call: the dispatcher must not add module calls of its own.
    EXPECT_EQ(Lines(Log()).size(), 1u) << c.expected;
    // The leading space and the final newline pin both ends, so a longer name or an additional
    // argument would not match.
    EXPECT_THAT(Log(), HasSubstr(" " + c.expected + "\n"));
    // Qiv_Cleanup answers 1 by its own rule and drops the module's result, so the 7 is not
    // expected there.
    if (c.expected != "Cleanup") {
      EXPECT_EQ(result, 7) << c.expected;
    }
  }
  ClearLog();
  // Kept out of the table because it returns text. The handle is already logged out by now and
  // still routes.
  EXPECT_STREQ(Qiv_GetErrorMsg(h), "recorded error");
  // The dispatcher supplies the 0 itself, as the caller passes nothing but a handle.
  EXPECT_THAT(Log(), HasSubstr("GetErrorMsg 0"));
}

}  // namespace
