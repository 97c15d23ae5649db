// GetConfig and SetConfig through Switchyard against the fake camera: the camera's values as
// the API's records, and the exact camera_control requests that changes send.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LiveRoadFixture.h"
#include "support/TestWindow.h"

using testing_support::TestWindow;

namespace {

// Builds the whole request text, blank line included, so comparing for equality also pins the
// order of the query, the account and the absence of any header. A query of "param=2&value=6"
// becomes "GET /camera_control.cgi?param=2&value=6&user=admin&pwd=secret HTTP/1.1" and two line
// ends.
std::string Control(const std::string& query) {
  return "GET /camera_control.cgi?" + query + "&user=admin&pwd=secret HTTP/1.1\r\n\r\n";
}

class ConfigOverCgi : public LiveRoad {
 protected:
  // Starts from the camera's current settings, so fields not named here keep their values. The
  // arguments are on the camera's own scale, not the API's.
  void SetCamera(const char* resolution, int brightness, int contrast, int mode, int flip) {
    fakes::CameraSettings settings = camera_.Settings();
    settings.resolution = resolution;
    settings.brightness = brightness;
    settings.contrast = contrast;
    settings.mode = mode;
    settings.flip = flip;
    camera_.SetSettings(settings);
  }
  // The camera_control requests that arrived since the given count of HTTP requests.
  std::vector<std::string> ControlsSince(size_t from) const {
    std::vector<std::string> controls;
    const std::vector<std::string> requests = camera_.HttpRequests();
    // rfind with position 0 is a prefix test. Reads of the camera's parameters and stream requests
    // are in the same list and are passed over, and the order of arrival is kept.
    for (size_t i = from; i < requests.size(); ++i)
      if (requests[i].rfind("GET /camera_control.cgi", 0) == 0) controls.push_back(requests[i]);
    return controls;
  }
};

}  // namespace

TEST_F(ConfigOverCgi, ReadsTheCamerasValuesAsTheApiScalesThem) {
  // These values are picked to show the conversions. Contrast 3 on a scale that ends at 6 is 127.5
  // of 255 and reads as 127, brightness 200 passes through unchanged, and flip 3 is split into its
  // bits: 1 for flip and 2 for mirror.
  SetCamera("2", 200, 3, 2, 3);
  const LoginHandle handle = LogIn(camera_);
  ASSERT_GE(handle, kFirstLoginHandle);

  VideoColorConfig colour{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), 1);
  EXPECT_EQ(colour.brightness, 200);
  EXPECT_EQ(colour.saturation, 888);
  EXPECT_EQ(colour.contrast, 127);
  EXPECT_EQ(colour.hue, 888);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /get_camera_params.cgi?user=admin&pwd=secret HTTP/1.1\r\n\r\n");

  VideoImageConfig image{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_IMAGE, &image, sizeof image), 1);
  EXPECT_EQ(image.flip, 1);
  EXPECT_EQ(image.mirror, 2);
  EXPECT_EQ(image.mode, 2);

  struct ResolutionCase {
    const char* camera;
    int index;
  } resolutions[] = {{"2", 2}, {"16", 3}, {"32", 0}, {"8", 1}};
  // The camera changes between reads on one login, so values kept from an earlier read would fail
  // here. The record is filled with 7 first: the resolution text is mapped to an index, "16" to 3
  // for example, while the stream field must keep its 7.
  for (const ResolutionCase& c : resolutions) {
    SCOPED_TRACE(c.camera);
    SetCamera(c.camera, 200, 3, 2, 3);
    StreamResolutionConfig resolution{7, 7, 7};
    ASSERT_EQ(Qiv_GetConfig(handle, CFG_STREAM_RESOLUTION, &resolution, sizeof resolution), 1);
    EXPECT_EQ(resolution.resolution, c.index);
    EXPECT_EQ(resolution.stream, 7);
  }

  // The loop left the camera in mode 2, which has no frequency: the call still returns 1, and the
  // 77 put in beforehand must survive. Mode 1 is the reverse case. It reads as 60 Hz here and as
  // 888 in the image record.
  PowerFrequencyConfig frequency{77};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_POWER_FREQUENCY, &frequency, sizeof frequency), 1);
  EXPECT_EQ(frequency.frequency, 77) << "mode 2 has no frequency";
  SetCamera("8", 0, 0, 1, 0);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_POWER_FREQUENCY, &frequency, sizeof frequency), 1);
  EXPECT_EQ(frequency.frequency, 60);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_IMAGE, &image, sizeof image), 1);
  EXPECT_EQ(image.mode, 888);

  // Filling the record with ones tells fields that are set to 0 from fields that are not touched.
  // Encoder values 2, 3 and 6 become 0, and the other four keep their 1.
  StreamEncodeConfig encode{1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_STREAM_ENCODE, &encode, sizeof encode), 1);
  EXPECT_EQ(std::vector<int>({encode.unused0, encode.stream, encode.encoderValue2, encode.encoderValue3,
                              encode.unused4, encode.unused5, encode.encoderValue6}),
            std::vector<int>({1, 1, 0, 0, 1, 1, 0}));

  // The colour record is four 32-bit values, 16 bytes, so 15 is one byte short. The call returns 0
  // and must not write even the fields that would have fitted.
  VideoColorConfig untouched{1, 2, 3, 4};
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_COLOR, &untouched, 15), 0);
  EXPECT_EQ(untouched.brightness, 1);
  EXPECT_EQ(Qiv_GetConfig(handle, 7, &untouched, 0), 1) << "a type without a record";

  // The fill leaves no NUL in the record, so an empty modelCode proves that the call wrote a
  // terminator. A short buffer gives -1 for this type, where the colour record gave 0.
  DeviceIdentity identity;
  std::memset(&identity, 'x', sizeof identity);
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identity, 63), -1);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identity, sizeof identity), 1);
  EXPECT_STREQ(identity.modelCode, "");
  EXPECT_STREQ(identity.brand, "wardcams");
}

// The rows share one live session and run in order, each starting from what the rows before it
// left on the camera. Live video comes first because writes to the camera return 0 without it, as
// the next test shows.
TEST_F(ConfigOverCgi, WritesSendOnlyWhatDiffersFromTheCamera) {
  SetCamera("8", 128, 4, 0, 0);
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());

  // A row holds the record as plain 32-bit values and the queries it must cause, in order. In the
  // third row the record {10, 5, 0, 5} sends brightness alone: its contrast 0 equals what the
  // second row set, since 42 * 6 / 255 rounds down to 0, and the two fives have no request.
  struct Row {
    const char* name;
    unsigned type;
    std::vector<int32_t> record;
    std::vector<std::string> sent;
  } rows[] = {
      {"contrast 255 is the camera's 6; brightness unchanged", CFG_VIDEO_COLOR, {128, 0, 255, 0}, {"param=2&value=6"}},
      {"contrast 42 is the camera's 0", CFG_VIDEO_COLOR, {128, 0, 42, 0}, {"param=2&value=0"}},
      {"brightness alone", CFG_VIDEO_COLOR, {10, 5, 0, 5}, {"param=1&value=10"}},
      {"55 Hz is mode 2", CFG_POWER_FREQUENCY, {55}, {"param=3&value=2"}},
      {"the same again sends nothing", CFG_POWER_FREQUENCY, {55}, {}},
      {"flip and mirror", CFG_VIDEO_IMAGE, {1, 1, 0}, {"param=5&value=3"}},
      {"60 Hz keeps flip and mirror", CFG_POWER_FREQUENCY, {60}, {"param=3&value=1"}},
      {"resolution index 0 is 32", CFG_STREAM_RESOLUTION, {0, 0, 0}, {"param=0&value=32"}},
      {"encoder values have no request", CFG_STREAM_ENCODE, {0, 1, 2, 3, 4, 5, 6}, {}},
      {"on-screen text is the module's own", CFG_OSD, std::vector<int32_t>(18, 0), {}},
  };
  // Index 9 is the on-screen text row, so a row added before it moves this index. The two values
  // are read back at the end as showTime and showName.
  rows[9].record[0] = 5;
  rows[9].record[1] = 8;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = camera_.HttpRequests().size();
    // The row is const and Qiv_SetConfig takes a pointer to writable data, so it gets a copy. The
    // size is in bytes, four for each value.
    std::vector<int32_t> record = row.record;
    ASSERT_EQ(Qiv_SetConfig(handle, row.type, record.data(), static_cast<unsigned>(record.size() * 4)), 1);
    std::vector<std::string> expected;
    for (const std::string& query : row.sent) expected.push_back(Control(query));
    // The whole list is compared, so an extra request fails as well as a missing one, and a row
    // with no queries must leave the list empty.
    EXPECT_EQ(ControlsSince(before), expected);
  }

  // The end state shows that the camera took the requests and that later rows did not undo earlier
  // ones: flip is still 3 after the frequency and resolution writes.
  const fakes::CameraSettings now = camera_.Settings();
  EXPECT_EQ(now.resolution, "32");
  EXPECT_EQ(now.brightness, 10);
  EXPECT_EQ(now.contrast, 0);
  EXPECT_EQ(now.mode, 1);
  EXPECT_EQ(now.flip, 3);
  // Mirror was written as 1 and reads back as 2, because reading returns the camera's bit and not
  // the number that was set.
  VideoImageConfig image{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_IMAGE, &image, sizeof image), 1);
  EXPECT_EQ(image.mirror, 2);
  // No row sent on-screen text to the camera, so these values can come only from what the module
  // kept.
  OsdConfig osd{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_OSD, &osd, sizeof osd), 1);
  EXPECT_EQ(osd.showTime, 5);
  EXPECT_EQ(osd.showName, 8);
}

// The phases build on each other with one handle: logged in without video, live with a camera that
// refuses, and then an account that no longer matches. A second camera that disappears ends the
// test.
TEST_F(ConfigOverCgi, WritesFailWithoutLiveVideoAndWhenTheCameraRefusesOrIsSilent) {
  SetCamera("8", 128, 4, 0, 0);
  const LoginHandle handle = LogIn(camera_);
  const size_t before = camera_.HttpRequests().size();
  VideoColorConfig colour{1, 0, 0, 0};
  PowerFrequencyConfig frequency{55};
  AlarmConfig alarm{1, 1, 1, 1};
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), 0);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_POWER_FREQUENCY, &frequency, sizeof frequency), 0);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_WIFI, nullptr, 0), 0);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_ALARM, &alarm, sizeof alarm), 0);
  EXPECT_TRUE(ControlsSince(before).empty());

  TestWindow window(320, 240);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  // A refused change leaves the cache alone, so asking again sends again.
  camera_.Cgi().Route("/camera_control.cgi", [](const fakes::CgiRequest&, const fakes::CameraSettings&) {
    return fakes::HttpReply("401 Unauthorized", "");
  });
  const size_t refusedFrom = camera_.HttpRequests().size();
  // Brightness 1 and contrast 0 both differ from the camera's 128 and 4, yet the two calls make
  // two requests in all: the first refusal ends a call before its second value is sent.
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), 0);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), 0);
  EXPECT_EQ(ControlsSince(refusedFrom).size(), 2u);

  // A refusal with nothing but the status line is a refusal too, not a set of zero values.
  camera_.Cgi().Route("/get_camera_params.cgi", [](const fakes::CgiRequest&, const fakes::CameraSettings&) {
    return fakes::HttpReply("401 Unauthorized", "");
  });
  // The result is -3 when the camera answers with a refusal and -2, further down, when no camera
  // is there to answer.
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), -3);
  EXPECT_EQ(colour.brightness, 1) << "nothing was written";

  // A camera that refuses the account, or is gone, gives no values and takes none.
  camera_.SetAccount("admin", "changed");
  EXPECT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), -3);
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_POWER_FREQUENCY, &frequency, sizeof frequency), 0);
  EXPECT_EQ(colour.brightness, 1) << "nothing was written";
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);

  // The login is made while the second camera exists and the handle outlives the block, so the
  // read below meets a camera that has gone since. The 9 in the record must still be there
  // afterwards.
  LoginHandle goneHandle;
  {
    fakes::FakeBCamera gone;
    goneHandle = LogIn(gone);
    ASSERT_GE(goneHandle, kFirstLoginHandle);
  }
  StreamResolutionConfig resolution{0, 0, 9};
  EXPECT_EQ(Qiv_GetConfig(goneHandle, CFG_STREAM_RESOLUTION, &resolution, sizeof resolution), -2);
  EXPECT_EQ(resolution.resolution, 9);
}
