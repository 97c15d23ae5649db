// A camera's live connection on its own, against the fake camera: what a camera that stops
// reading can and cannot hold up.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "CameraLink.h"
#include "SeriesTraits.h"
#include "b_camera/FakeBCamera.h"
#include "support/TempDir.h"

using testing_support::WaitUntil;

namespace {

bseries::DeviceInfo CameraAt(unsigned short port) {
  bseries::DeviceInfo info{};
  bseries::CopyField(info.host, "127.0.0.1");
  bseries::CopyField(info.resolvedAddress, "127.0.0.1");
  bseries::CopyField(info.account, "admin");
  bseries::CopyField(info.password, "secret");
  info.port = port;
  info.seriesLetter = bseries::kSeriesLetter;
  return info;
}

}  // namespace

// Talk sound goes out on the video connection. A camera that stops reading there holds a write
// for a bounded time only, and never the keepalives and switches of the other connection.
TEST(CameraLink, AWriteTheCameraNeverReadsEndsInTimeAndHoldsUpNothingElse) {
  auto camera = std::make_unique<fakes::FakeBCamera>();
  ASSERT_TRUE(camera->Listening());
  camera->SetIgnoreVideoWrites(true);
  std::shared_ptr<bseries::CHttpCameraLink> link = bseries::MakeSeriesLink();
  link->SetDeviceInfo(CameraAt(camera->Port()));
  ASSERT_EQ(link->Start(), 1);

  std::atomic<int> written{0};
  std::atomic<ULONGLONG> writeMs{0};
  std::thread writer([&] {
    const std::vector<uint8_t> sound(16u << 20, 0x55);  // far more than any buffer takes
    const ULONGLONG start = GetTickCount64();
    written = link->WriteVideo(sound.data(), sound.size());
    writeMs = GetTickCount64() - start;
  });
  Sleep(300);
  std::atomic<int> keptAlive{0};
  std::thread keepalive([&] { keptAlive = link->SendKeepAlive(); });
  EXPECT_TRUE(WaitUntil([&] { return keptAlive != 0; }, std::chrono::seconds(1))) << "the keepalive waits for the write";
  EXPECT_EQ(keptAlive, 1);

  EXPECT_TRUE(WaitUntil([&] { return written != 0; }, std::chrono::seconds(15)));
  EXPECT_EQ(written, -5);
  EXPECT_LT(writeMs, 10000u);
  camera.reset();  // whatever still waits ends with the camera
  writer.join();
  keepalive.join();
  link->Stop();
}
