// The device-API wrappers through the real dispatcher and a test module: the identity check of
// Login and the video settings front end.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestModule.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Each test runs in a temporary current directory whose "Yardmap.ini" serves letter T with the
// test module.
class DeviceApi : public ::testing::Test {
 protected:
  // The device map is looked up in the current directory, so the file is written and the directory
  // changed before any login. The module keeps its state in globals that outlive a test, hence the
  // reset.
  void SetUp() override {
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    previous_ = previous;
    WriteFileBytes(dir_.File("Yardmap.ini"),
                   "[DeviceType]\r\nDevice_Type=\r\nDevice_T=IdentityTestModule.dll\r\n");
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.Path().c_str()));
    TestModule_Reset();
  }
  // The old directory is restored before dir_ is destroyed, since Windows does not remove a folder
  // that is a process's current directory.
  void TearDown() override { SetCurrentDirectoryA(previous_.c_str()); }

  // Copies text into a fixed field, filling it without a terminator when it is that long.
  static void Fill(char* field, size_t size, const std::string& text) {
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size);
  }
  static void SetIdentity(const std::string& model, const std::string& brand) {
    // Zeroed first, so a text shorter than its field is followed by a terminator; Fill adds none.
    DeviceIdentity identity{};
    Fill(identity.modelCode, sizeof identity.modelCode, model);
    Fill(identity.brand, sizeof identity.brand, brand);
    TestModule_SetRecord(CFG_DEVICE_IDENTITY, &identity, sizeof identity);
  }
  static LoginHandle Login(char* model = nullptr) {
    return CTRXM_SDKSet::Login('T', "127.0.0.1", "admin", "pw", 80, model);
  }
  static std::string Log() { return TestModule_Log(); }

  TempDir dir_;
  std::string previous_;
};

// A login runs in two steps: the module hands out a handle, then the wrapper reads the identity
// record through it and compares the brand. Only a match lets the caller keep the handle, so no
// Logout may show in the log.
TEST_F(DeviceApi, LoginAcceptsTheBrandWordInAnyCase) {
  SetIdentity("C1F1S0Z0N1P0L0V0", "WardCams");
  char model[32] = "old";
  const LoginHandle handle = Login(model);
  EXPECT_GE(handle, kFirstLoginHandle);
  EXPECT_STREQ(model, "C1F1S0Z0N1P0L0V0");
  EXPECT_THAT(Log(), Not(HasSubstr("Logout")));
  // The test module counts its handles up by one, so the second login must get the next number.
  EXPECT_EQ(Login(), handle + 1) << "a null model buffer is fine";
}

// A form of the word one letter longer and one a letter shorter both fail, so the comparison
// covers the whole word and not just a common start.
TEST_F(DeviceApi, LoginThatFailsTheCheckIsLoggedOut) {
  const std::string long_model(32, 'M');  // fills the field: no terminator of its own
  for (const char* brand : {"othercam", "", "wardcams2", "wardcam"}) {
    // The reset starts the handles over, so every round expects the same Logout 65536.
    TestModule_Reset();
    SetIdentity(long_model, brand);
    // The buffer has room for 31 characters and a terminator, so the last of the 32 letters is
    // cut.
    char model[32];
    EXPECT_EQ(Login(model), 0u) << brand;
    EXPECT_EQ(std::string(model), long_model.substr(0, 31))
        << "the model still arrives, cut to 31 characters";
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("Get 0\n"));
    EXPECT_THAT(log, HasSubstr("Logout 65536\n")) << brand;
  }
}

// The stored brand would pass, so only the forced result can fail the login. Both 0 and -1 count
// as a failed read; a test for nonzero alone would take -1 for success.
TEST_F(DeviceApi, LoginWhoseIdentityCannotBeReadIsLoggedOut) {
  for (const int result : {0, -1}) {
    TestModule_Reset();
    SetIdentity("X", "wardcams");
    TestModule_ForceGetResult(CFG_DEVICE_IDENTITY, result);
    char model[32] = "untouched";
    EXPECT_EQ(Login(model), 0u);
    EXPECT_STREQ(model, "untouched");
    EXPECT_THAT(Log(), HasSubstr("Logout"));
  }
}

// A failure value is no handle, so there is nothing to check or log out and the caller gets the
// module's own code. 0x80000005 is nonzero, so comparing with 0 alone would not recognise it.
TEST_F(DeviceApi, FailedLoginsPassThroughUnchecked) {
  for (const LoginHandle failure : {0x80000005u, 0u}) {
    TestModule_Reset();
    TestModule_ForceLogin(failure);
    EXPECT_EQ(Login(), failure);
    EXPECT_THAT(Log(), Not(HasSubstr("Get 0")));
    EXPECT_THAT(Log(), Not(HasSubstr("Logout")));
  }
}

TEST_F(DeviceApi, OtherWrappersForwardUnchanged) {
  SetIdentity("", "wardcams");
  // The later calls name only the handle, and the dispatcher finds the module from it, so a login
  // has to come first.
  const LoginHandle handle = Login();
  ASSERT_NE(handle, 0u);
  PowerFrequencyConfig power{60};
  EXPECT_EQ(CTRXM_SDKSet::SetConfig(handle, CFG_POWER_FREQUENCY, &power, sizeof power), 1);
  PowerFrequencyConfig back{};
  EXPECT_EQ(CTRXM_SDKSet::GetConfig(handle, CFG_POWER_FREQUENCY, &back, sizeof back), 1);
  EXPECT_EQ(back.frequency, 60);
  EXPECT_EQ(CTRXM_SDKSet::Logout(handle), 1);
  EXPECT_EQ(CTRXM_SDKSet::Logout(0x7FFFFFF0u), 0) << "unknown handles reach no module";
}

// The video settings of a device record whose login went through the check.
class VideoSettings : public DeviceApi {
 protected:
  // The order matters: the base set-up resets the module, the identity must be in place before
  // Login checks it, and the device record carries the resulting handle into every settings call.
  void SetUp() override {
    DeviceApi::SetUp();
    SetIdentity("", "wardcams");
    std::memset(&device_, 0, sizeof device_);
    device_.loginHandle = Login();
    ASSERT_NE(device_.loginHandle, 0u);
  }
  template <typename Record>
  static void Put(unsigned type, const Record& record) {
    TestModule_SetRecord(type, &record, sizeof record);
  }
  // Reads the module's record directly, past the dispatcher: it adds no Get line to the log and is
  // not affected by a forced GetConfig result.
  template <typename Record>
  static Record Got(unsigned type) {
    Record record{};
    EXPECT_EQ(TestModule_GetRecord(type, &record, sizeof record), 1);
    return record;
  }
  // The values differ from field to field, so one copied to the wrong place shows. The encoder
  // record reports stream 1.
  void PutEncoderRecords() {
    OsdConfig osd{1, 2, {}};
    std::memset(osd.name, 'N', 40);  // longer than the client's 27 characters
    Put(CFG_OSD, osd);
    Put(CFG_STREAM_ENCODE, StreamEncodeConfig{100, 1, 21, 31, 400, 500, 61});
    Put(CFG_STREAM_RESOLUTION, StreamResolutionConfig{7, 1, 3});
    Put(CFG_POWER_FREQUENCY, PowerFrequencyConfig{50});
  }

  _stDEVINFO device_;
};

TEST_F(VideoSettings, PictureSettingsRoundTrip) {
  Put(CFG_VIDEO_COLOR, VideoColorConfig{10, 20, 30, 40});
  Put(CFG_VIDEO_IMAGE, VideoImageConfig{1, 0, 2});
  tagCFG_VIDEO_ATTR_S rec{};
  ASSERT_EQ(CPublicSet::GetVideoInfo(&rec, &device_), 1);
  EXPECT_EQ(rec.brightness, 10);
  EXPECT_EQ(rec.hue, 40);
  EXPECT_EQ(rec.flip, 1);
  EXPECT_EQ(rec.mode, 2);

  // The reset drops the records as well as the log, so the colour record found below can only come
  // from the SetVideoInfo call.
  TestModule_Reset();
  EXPECT_EQ(CPublicSet::SetVideoInfo(&rec, &device_, 0, 0), 1);
  EXPECT_EQ(Log(), "") << "nothing is sent";
  rec.contrast = 99;
  // The first flag selects the colour record alone. It is written whole from rec, without a Get
  // before it.
  ASSERT_EQ(CPublicSet::SetVideoInfo(&rec, &device_, 1, 0), 1);
  EXPECT_EQ(Log(), "Set 1\n");
  EXPECT_EQ(Got<VideoColorConfig>(CFG_VIDEO_COLOR).contrast, 99);

  // A zeroed device record has login handle 0, which is refused just like a null device.
  _stDEVINFO loggedOut{};
  EXPECT_EQ(CPublicSet::GetVideoInfo(&rec, &loggedOut), 0);
  EXPECT_EQ(CPublicSet::GetVideoInfo(&rec, nullptr), 0);
}

// The stream number decides which block is used: a nonzero stream fills otherStream, stream 0 uses
// stream0. The resolution comes from a record of its own but lands in the same block.
TEST_F(VideoSettings, EncoderSettingsAreRepackedByStream) {
  PutEncoderRecords();
  tagCFG_ENC_ATTR_S rec{};
  rec.stream0.encoderValue2 = -5;  // the block of the stream not reported keeps its values
  ASSERT_EQ(CPublicSet::GetVideoEncInfo(&rec, &device_), 1);
  EXPECT_EQ(rec.stream, 1);
  EXPECT_EQ(rec.otherStream.encoderValue2, 21);
  EXPECT_EQ(rec.otherStream.encoderValue6, 61);
  EXPECT_EQ(rec.otherStream.resolution, 3);
  EXPECT_EQ(rec.stream0.encoderValue2, -5);
  EXPECT_EQ(rec.powerFrequency, 50);
  EXPECT_EQ(rec.showName, 2);
  EXPECT_EQ(std::string(rec.osdText), std::string(27, 'N'));

  // Stream 0 makes the set take the stream0 block: resolution 2, encoderValue2 12 and
  // encoderValue6 16 must reach the device, and nothing from otherStream.
  rec.stream = 0;
  rec.stream0 = {2, 12, 13, 16};
  rec.powerFrequency = 60;
  std::strcpy(rec.osdText, "Door");
  TestModule_Reset();
  // The reset cleared the device's records, and the set reads each one before changing it, so they
  // must be put back first.
  PutEncoderRecords();
  ASSERT_EQ(CPublicSet::SetVideoEncInfo(&rec, &device_), 1);
  // Every record is read, changed and written before the next one is touched. The read keeps
  // fields that rec does not carry, such as unused4 with its 400.
  EXPECT_EQ(Log(), "Get 5\nSet 5\nGet 4\nSet 4\nGet 9\nSet 9\nGet 8\nSet 8\n");
  const auto encode = Got<StreamEncodeConfig>(CFG_STREAM_ENCODE);
  EXPECT_EQ(encode.stream, 0);
  EXPECT_EQ(encode.encoderValue2, 12);
  EXPECT_EQ(encode.encoderValue6, 16);
  EXPECT_EQ(encode.unused4, 400) << "fields the client does not carry stay as the device had them";
  EXPECT_EQ(Got<StreamResolutionConfig>(CFG_STREAM_RESOLUTION).resolution, 2);
  EXPECT_STREQ(Got<OsdConfig>(CFG_OSD).name, "Door");
  EXPECT_EQ(Got<PowerFrequencyConfig>(CFG_POWER_FREQUENCY).frequency, 60);
}

// Without the old encoder record a write would send zeros for the fields rec does not carry, so
// that write is skipped. The remaining records are still written and the result is 0, so a failed
// set may have changed part of the device.
TEST_F(VideoSettings, AFailedEncoderReadWritesNoZerosAndFails) {
  PutEncoderRecords();
  TestModule_ForceGetResult(CFG_STREAM_ENCODE, 0);
  tagCFG_ENC_ATTR_S rec{};
  rec.otherStream = {1, 2, 3, 4};
  rec.stream = 1;
  EXPECT_EQ(CPublicSet::SetVideoEncInfo(&rec, &device_), 0);
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Set 5\n")) << "the on-screen text is still written";
  EXPECT_THAT(log, Not(HasSubstr("Set 4\n")));
  EXPECT_THAT(log, HasSubstr("Set 8\n"));
  // The device keeps its 21; the 2 from otherStream was not sent.
  EXPECT_EQ(Got<StreamEncodeConfig>(CFG_STREAM_ENCODE).encoderValue2, 21);

  // A read that fails ends a get at that step, with the earlier fields filled.
  PutEncoderRecords();
  // Unlike the set, the get stops at the failing step: showTime was already filled from the
  // on-screen text record, while powerFrequency belongs to a later step and stays 0.
  TestModule_ForceGetResult(CFG_STREAM_ENCODE, -3);
  tagCFG_ENC_ATTR_S got{};
  EXPECT_EQ(CPublicSet::GetVideoEncInfo(&got, &device_), 0);
  EXPECT_EQ(got.showTime, 1);
  EXPECT_EQ(got.powerFrequency, 0);
}

}  // namespace
