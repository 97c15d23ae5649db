// How the module's operations become VXSDK calls, read from VXSDK's journal: one table of
// operation and the call it makes.
#include <gtest/gtest.h>

#include <functional>

#include "HSeriesProgram.h"
#include "h_device/FakeHDevice.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/VxJournal.h"

namespace {

// A real, non-null callback, so that the nulls expected in the talk case come from the module and
// not from the caller.
void __stdcall Ignore(char, void*, void*) {}

// The journal line without its result.
std::string CallOf(const std::string& line) { return line.substr(0, line.rfind(")=") + 1); }

}  // namespace

// Runs each table row on an emptied journal, then compares the row's return value and the last
// VXSDK call it left.
TEST(HSeriesMapping, EachOperationMakesItsVxSdkCall) {
  fakes::FakeHDevice device;
  testing_support::TempDir dir;
  HSeriesProgram program(dir.Path(), "H");
  // The client's handle h and VXSDK's handle vx are separate values: calls are made with h and the
  // journal shows vx. Read vx before the loop, which clears the journal.
  const LoginHandle h = Qiv_Login('H', "127.0.0.1", "admin", "secret", device.Port(), nullptr);
  ASSERT_GE(h, kFirstLoginHandle);
  const std::string vx = LastVxLogin();
  ASSERT_EQ(vx_test::JournalLines("VX_SDK_SetDisplayCallback").size(), 1u);
  EXPECT_EQ(CallOf(vx_test::JournalLines("VX_SDK_SetDisplayCallback")[0]), "VX_SDK_SetDisplayCallback(" + vx + ",1)");
  testing_support::TestWindow window(64, 48);
  ASSERT_NE(window.Handle(), nullptr);

  struct Case {
    const char* what;
    std::function<int()> call;
    int result;
    std::string expected;  // the call, or its start when it ends with '*'
  };
  // Zeroed so that the journal's hex dump of a record can be foretold: the 64 bytes of identity
  // appear as 128 zeros.
  char identity[64] = {}, encode[28] = {}, resolution[12] = {}, network[308] = {};
  // Neither mapping is a fixed offset: PTZ command 6 is 12294 but 7 is 12321, not 12295, and
  // config types 4 and 8 become 4100 and 4104 while 12 becomes 4114, not 4108.
  const Case cases[] = {
      {"connect time in ms", [&] { return Qiv_SetConnectTime(h, 5); }, 1, "VX_SDK_SetConnectTime(" + vx + ",5000)"},
      {"reconnect pace in ms", [&] { return Qiv_SetReconnect(h, 3); }, 1, "VX_SDK_SetReconnect(" + vx + ",3000)"},
      {"PTZ command 6", [&] { return Qiv_PTZControl(h, 6, 4); }, 1, "VX_SDK_PTZControl(" + vx + ",12294,4)"},
      {"PTZ command 7", [&] { return Qiv_PTZControl(h, 7, 4); }, 1, "VX_SDK_PTZControl(" + vx + ",12321,4)"},
      {"preset go to", [&] { return Qiv_PTZPreset(h, 12309, 2); }, 1, "VX_SDK_PTZPreset(" + vx + ",12309,2)"},
      {"preset set", [&] { return Qiv_PTZPreset(h, 12310, 2); }, 1, "VX_SDK_PTZPreset(" + vx + ",12310,2)"},
      {"preset action 0", [&] { return Qiv_PTZPreset(h, 0, 2); }, 1, "VX_SDK_PTZPreset(" + vx + ",12309,2)"},
      {"preset action 1", [&] { return Qiv_PTZPreset(h, 1, 2); }, 1, "VX_SDK_PTZPreset(" + vx + ",12310,2)"},
      {"identity", [&] { return Qiv_GetConfig(h, 0, identity, sizeof identity); }, 1,
       "VX_SDK_GetConfig(" + vx + ",4096,<" + std::string(128, '0') + ">,64)"},
      {"stream encoding: the stream from the play mode first", [&] { return Qiv_GetConfig(h, 4, encode, sizeof encode); },
       0, "VX_SDK_GetConfig(" + vx + ",4100,<00000000010000000000000000000000000000000000000000000000>,28)"},
      {"resolution: channel and stream from the play mode", [&] { return Qiv_SetConfig(h, 8, resolution, 12); }, 1,
       "VX_SDK_SetConfig(" + vx + ",4104,<010000000100000000000000>,12)"},
      {"network settings", [&] { return Qiv_SetConfig(h, 12, network, sizeof network); }, 1,
       "VX_SDK_SetConfig(" + vx + ",4114,*"},
      {"play mode set, then live", [&] {
         // Must follow the type 4 and 8 rows, whose expected bytes come from the starting play
         // mode. In the dump 3, 0 and 2 are little-endian 32-bit values, and 05 is the low byte of
         // 0x105.
         Qiv_SetRealPlayMode(h, 3, 0, 2, 0x105);
         return Qiv_RealPlay(h, window.Handle());
       }, 1, "VX_SDK_RealPlay(" + vx + ",*<03000000000000000200000005"},
      {"talk without a voice callback", [&] { return Qiv_StartVoiceCom(h, 1, &Ignore, nullptr); }, 1,
       "VX_SDK_StartVoiceCom(" + vx + ",1,null,null)"},
      {"stop talk", [&] { return Qiv_StopVoiceCom(h); }, 1, "VX_SDK_StopVoiceCom(" + vx + ")"},
  };
  for (const Case& c : cases) {
    vx_test::ClearJournal();
    EXPECT_EQ(c.call(), c.result) << c.what;
    const std::vector<std::string> lines = vx_test::JournalLines();
    ASSERT_FALSE(lines.empty()) << c.what;
    const std::string call = CallOf(lines.back());
    const size_t star = c.expected.find('*');
    if (star == std::string::npos) {
      EXPECT_EQ(call, c.expected) << c.what;
    } else {
      EXPECT_EQ(call.substr(0, star), c.expected.substr(0, star)) << c.what;
      // What follows the star may stand anywhere in the call, which skips values that change from
      // run to run, such as the window's handle.
      EXPECT_NE(call.find(c.expected.substr(star + 1)), std::string::npos) << c.what << ": " << call;
    }
  }
  // Filled by the identity row, so this can hold only after the loop.
  EXPECT_STREQ(identity + 32, "wardcams");
}
