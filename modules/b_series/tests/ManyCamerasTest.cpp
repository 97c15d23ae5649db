// A full video wall: 64 B-series cameras through Switchyard at once, started and stopped the
// way the client does it, by one thread per device, while the thread that owns the video
// windows only polls. Small pictures at a modest rate keep the run short under Wine; the
// protocol clock runs at its real pace, since 64 logins at once need the real reply waits.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "LiveRoadFixture.h"

namespace {

constexpr int kCameras = 64;
constexpr int kColumns = 8;
constexpr int kPaneWidth = 80;
constexpr int kPaneHeight = 60;
constexpr int kFrameRate = 4;
constexpr unsigned kFirstChannel = 100;
constexpr char kWallClass[] = "ManyCamerasWall";
constexpr ULONGLONG kPictureWaitMs = 60000;
constexpr ULONGLONG kStopWaitMs = 60000;

// 64 colours on a 4x4x4 grid: neighbours differ by 85 per channel, twice what LooksLike allows.
uint32_t ColourOf(int camera) {
  const uint32_t steps[4] = {0x00, 0x55, 0xAA, 0xFF};
  return (steps[camera / 16] << 16) | (steps[(camera / 4) % 4] << 8) | steps[camera % 4];
}

fakes::FrameStyle SmallPicture(uint32_t colour) {
  fakes::FrameStyle style;
  style.width = 64;
  style.height = 48;
  style.background = colour;
  return style;
}

// Handles this thread's window messages for about the given time.
void PumpMessages(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  } while (GetTickCount64() < end);
}

// One top-level frame with 64 child panes, all owned by the thread that makes it, as the
// client's main frame owns its video panes.
class VideoWallWindows {
 public:
  VideoWallWindows() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWallClass;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassA(&wc);
    frame_ = CreateWindowExA(WS_EX_TOPMOST, kWallClass, "wall", WS_POPUP | WS_VISIBLE, 0, 0, kColumns * kPaneWidth,
                             (kCameras / kColumns) * kPaneHeight, nullptr, nullptr, wc.hInstance, nullptr);
    for (int i = 0; i < kCameras; ++i)
      panes_.push_back(CreateWindowExA(0, kWallClass, "pane", WS_CHILD | WS_VISIBLE, (i % kColumns) * kPaneWidth,
                                       (i / kColumns) * kPaneHeight, kPaneWidth, kPaneHeight, frame_, nullptr,
                                       wc.hInstance, nullptr));
    PumpMessages(200);
  }
  // One top-level window to take down: Wine takes seconds to withdraw each one.
  ~VideoWallWindows() {
    if (frame_) DestroyWindow(frame_);
  }
  VideoWallWindows(const VideoWallWindows&) = delete;
  VideoWallWindows& operator=(const VideoWallWindows&) = delete;

  bool Made() const { return frame_ && panes_.size() == kCameras && panes_.back(); }
  HWND Pane(int i) const { return panes_[i]; }
  HWND Frame() const { return frame_; }

 private:
  HWND frame_ = nullptr;
  std::vector<HWND> panes_;
};

}  // namespace

class ManyCameras : public LiveRoad {
 protected:
  ManyCameras() : LiveRoad(1) {}

  void SetUp() override {
    LiveRoad::SetUp();
    ASSERT_TRUE(wall_.Made());
    for (int i = 0; i < kCameras; ++i) {
      cameras_.emplace_back(new fakes::FakeBCamera);
      ASSERT_TRUE(cameras_.back()->Listening());
      cameras_.back()->SetFrameStyle(SmallPicture(ColourOf(i)));
      cameras_.back()->SetFrameRate(kFrameRate);
    }
  }

  // Runs call(i) for every camera, each on a thread of its own, while this thread keeps its
  // windows answering.
  template <typename Call>
  void OnePerCamera(Call call) {
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kCameras; ++i)
      threads.emplace_back([&, i] {
        call(i);
        ++done;
      });
    while (done < kCameras) PumpMessages(50);
    for (std::thread& thread : threads) thread.join();
  }

  // The whole wall is read back at once: one read per pane takes minutes on a busy machine.
  std::vector<int> PanesNotShowingTheirCamera() const {
    const testing_support::Capture wall = testing_support::CaptureWindow(wall_.Frame());
    std::vector<int> wrong;
    for (int i = 0; i < kCameras; ++i) {
      const int left = (i % kColumns) * kPaneWidth, top = (i / kColumns) * kPaneHeight;
      const uint32_t middle = wall.width < kColumns * kPaneWidth ? 0xFFFFFFFF
                              : wall.MeanOf(left + kPaneWidth / 4, top + kPaneHeight / 3,
                                            left + kPaneWidth * 3 / 4, top + kPaneHeight * 5 / 6);
      if (!LooksLike(middle, ColourOf(i))) wrong.push_back(i);
    }
    return wrong;
  }

  // Bounded by time, not by rounds.
  bool WaitForEveryPicture() {
    const ULONGLONG deadline = GetTickCount64() + kPictureWaitMs;
    while (!PanesNotShowingTheirCamera().empty()) {
      if (GetTickCount64() >= deadline) return false;
      PumpMessages(50);
    }
    return true;
  }

  VideoWallWindows wall_;
  std::vector<std::unique_ptr<fakes::FakeBCamera>> cameras_;
};

TEST_F(ManyCameras, SixtyFourLiveAtOnceEachInItsOwnPaneThenAllStopTogether) {
  const int threadsBefore = ModuleThreads();
  ASSERT_GE(threadsBefore, 1);

  std::vector<LoginHandle> handles(kCameras);
  OnePerCamera([&](int i) { handles[i] = program_->StartLive(cameras_[i]->Port(), wall_.Pane(i), kFirstChannel + i, log_); });
  EXPECT_EQ(std::set<LoginHandle>(handles.begin(), handles.end()).size(), static_cast<size_t>(kCameras));
  ASSERT_TRUE(WaitForEveryPicture()) << PanesNotShowingTheirCamera().size() << " panes show another picture";

  // Each camera's alarm reaches its own channel, once.
  for (auto& camera : cameras_) camera->SendAlarm(1);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return log_.Alarms().size() >= static_cast<size_t>(kCameras); }));
  std::multiset<int> alarmChannels;
  for (const AlarmEntry& alarm : log_.Alarms()) alarmChannels.insert(alarm.channel);
  for (int i = 0; i < kCameras; ++i) EXPECT_EQ(alarmChannels.count(kFirstChannel + i), 1u) << "camera " << i;

  // Stop threads for all at once, while the thread that owns the panes only polls.
  std::atomic<int> stopped{0};
  std::vector<std::thread> stoppers;
  for (int i = 0; i < kCameras; ++i)
    stoppers.emplace_back([&, i] { stopped += Qiv_StopRealPlay(handles[i]) == 1; });
  // Stops that needed this thread's messages would never end; on a busy machine they may take
  // a while.
  const ULONGLONG stopDeadline = GetTickCount64() + kStopWaitMs;
  while (stopped < kCameras && GetTickCount64() < stopDeadline) Sleep(50);
  EXPECT_EQ(stopped.load(), kCameras) << "stops still running after " << kStopWaitMs / 1000 << " s";
  for (std::thread& stopper : stoppers) stopper.join();

  std::set<int> runningChannels, stoppedChannels;
  for (const EventEntry& event : log_.Events()) {
    if (event.code == DEV_EVENT_VIDEO_RUNNING) runningChannels.insert(event.channel);
    if (event.code == DEV_EVENT_VIDEO_STOPPED) stoppedChannels.insert(event.channel);
  }
  EXPECT_EQ(runningChannels.size(), static_cast<size_t>(kCameras));
  EXPECT_EQ(stoppedChannels, runningChannels);
  EXPECT_EQ(*runningChannels.begin(), static_cast<int>(kFirstChannel));
  EXPECT_EQ(*runningChannels.rbegin(), static_cast<int>(kFirstChannel + kCameras - 1));

  EXPECT_TRUE(testing_support::WaitUntil([&] { return ModuleThreads() == threadsBefore; })) << ModuleThreads();
  EXPECT_TRUE(testing_support::WaitUntil([&] {
    int open = 0;
    for (auto& camera : cameras_)
      open += camera->OpenConnections(fakes::Channel::kCommand) + camera->OpenConnections(fakes::Channel::kVideo);
    return open == 0;
  }));
}
