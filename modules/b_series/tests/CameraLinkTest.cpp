// A camera's live connection on its own, against the fake camera: pictures that arrive in
// pieces or with false lengths, stops while a read waits, and what a camera that stops reading
// can and cannot hold up.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CameraLink.h"
#include "SeriesTraits.h"
#include "b_camera/CameraWire.h"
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

// What the link hands over: each picture's number (its first info value), bytes and arrival.
class Pictures {
 public:
  struct Picture {
    uint32_t number;
    std::string bytes;
    ULONGLONG tick;
  };
  static void Take(const uint8_t* jpeg, size_t length, const bseries::FrameInfo& info, void* user) {
    auto* self = static_cast<Pictures*>(user);
    std::lock_guard<std::mutex> hold(self->mutex_);
    self->pictures_.push_back({info.value23, std::string(reinterpret_cast<const char*>(jpeg), length), GetTickCount64()});
  }
  std::vector<Picture> Copy() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return pictures_;
  }
  size_t Count() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return pictures_.size();
  }
  bool HasNumber(uint32_t number) const {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const Picture& picture : pictures_)
      if (picture.number == number) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Picture> pictures_;
};

// A small picture with its end marker last and no tag inside, so it is handed over unchanged.
std::string SmallPicture() {
  std::string picture = "\xFF\xD8";
  for (int i = 0; i < 60; ++i) picture += static_cast<char>('a' + i % 26);
  return picture + "\xFF\xD9";
}

// A link started on the camera, handing its pictures to pictures, and stopped when the test
// leaves, also through a failed assertion: its threads hold the link, so without the stop they
// would go on running after the test, handing pictures to a collector that is gone.
class RunningLink {
 public:
  RunningLink(const fakes::FakeBCamera& camera, Pictures* pictures) : link_(bseries::MakeSeriesLink()) {
    link_->SetDeviceInfo(CameraAt(camera.Port()));
    link_->SetFrameCallbacks(&Pictures::Take, nullptr, pictures);
    started_ = link_->Start() == 1;
  }
  ~RunningLink() { link_->Stop(); }
  RunningLink(const RunningLink&) = delete;
  RunningLink& operator=(const RunningLink&) = delete;
  bool Started() const { return started_; }
  bseries::CHttpCameraLink* operator->() const { return link_.get(); }

 private:
  std::shared_ptr<bseries::CHttpCameraLink> link_;
  bool started_ = false;
};

void PutU32(std::string& packet, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) packet[at + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

// Pictures come in pieces as the network delivers them, and reads end wherever a piece does:
// picture n is cut in two at byte n + 1, so over the run a cut falls at every place of the
// packet, header and tag included. Every picture still arrives, whole and in order.
TEST(CameraLink, PicturesCutAtEveryPlaceArriveWholeAndInOrder) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  const std::string picture = SmallPicture();
  const size_t packetBytes = fakes::wire::PicturePacket(0, 0, picture).size();
  camera.SetFrames({picture});
  camera.SetFrameRate(25);
  camera.SetPacketCutter(
      [](uint32_t frameNumber, const std::string& packet) {
        const size_t cut = 1 + frameNumber % (packet.size() - 1);
        return std::vector<std::string>{packet.substr(0, cut), packet.substr(cut)};
      },
      3);
  Pictures pictures;
  RunningLink link(camera, &pictures);
  ASSERT_TRUE(link.Started());
  const uint32_t wanted = static_cast<uint32_t>(packetBytes);  // pictures 0 .. packetBytes - 2 hold every cut
  EXPECT_TRUE(WaitUntil([&] { return pictures.Count() >= wanted; }, std::chrono::seconds(60)));
  link->Stop();

  const std::vector<Pictures::Picture> got = pictures.Copy();
  ASSERT_GE(got.size(), wanted);
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].number, i);
    EXPECT_EQ(got[i].bytes, picture);
  }
}

// A camera that claims a picture far longer than it sends (a length that would make a reader
// wait for most of a megabyte) loses that picture only: the next ones come at their own pace.
TEST(CameraLink, APictureClaimingMoreThanItHoldsIsDroppedAndHoldsUpNoOther) {
  constexpr uint32_t kLiar = 3;
  constexpr uint32_t kClaimed = 1000000;
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  const std::string picture = SmallPicture();
  camera.SetFrames({picture});
  camera.SetFrameRate(10);
  camera.SetPacketCutter(
      [](uint32_t frameNumber, const std::string& packet) {
        std::string sent = packet;
        if (frameNumber == kLiar) {
          PutU32(sent, 15, kClaimed + 13);  // the packet's payload
          PutU32(sent, 32, kClaimed);       // the picture in it
        }
        return std::vector<std::string>{sent};
      },
      0);
  Pictures pictures;
  RunningLink link(camera, &pictures);
  ASSERT_TRUE(link.Started());
  EXPECT_TRUE(WaitUntil([&] { return pictures.HasNumber(8); }, std::chrono::seconds(60)));
  link->Stop();

  const std::vector<Pictures::Picture> got = pictures.Copy();
  std::vector<uint32_t> numbers;
  ULONGLONG before = 0, after = 0;
  for (const Pictures::Picture& each : got) {
    numbers.push_back(each.number);
    EXPECT_EQ(each.bytes, picture);
    if (each.number == kLiar - 1) before = each.tick;
    if (each.number == kLiar + 1) after = each.tick;
  }
  ASSERT_GE(numbers.size(), 8u);
  EXPECT_EQ(std::vector<uint32_t>(numbers.begin(), numbers.begin() + 8), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6, 7, 8}));
  // Two pictures' time apart (200 ms) when the lie holds up nothing; a reader that believed it
  // would wait for the 36 pictures after it (3.6 s).
  ASSERT_NE(before, 0u);
  ASSERT_NE(after, 0u);
  EXPECT_LT(after - before, 2000u);
}

// A read waits while the camera is silent (up to five seconds before the link calls it lost).
// A stop in the middle of it ends both connections' reads at once, and no picture follows it.
TEST(CameraLink, AStopWhileAReadWaitsEndsItAtOnce) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  camera.SetFrames({SmallPicture()});
  camera.SetFrameRate(25);
  Pictures pictures;
  RunningLink link(camera, &pictures);
  ASSERT_TRUE(link.Started());
  ASSERT_TRUE(WaitUntil([&] { return pictures.Count() >= 3; }, std::chrono::seconds(30)));
  camera.SetSilent(true);
  Sleep(500);

  const ULONGLONG start = GetTickCount64();
  link->Stop();
  const ULONGLONG stopMs = GetTickCount64() - start;
  EXPECT_LT(stopMs, 2500u) << "the stop waited for the reads' own time-outs";
  const size_t atStop = pictures.Count();
  camera.SetSilent(false);
  Sleep(300);
  EXPECT_EQ(pictures.Count(), atStop);
}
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
