// The module's thread owners when a thread is held in a callback past its owner's bound: the
// owner reports it and goes on, what the thread uses stays alive until it has left (the
// thread keeps it), and the next start works.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AviRecorder.h"
#include "PlaySet.h"
#include "StubCamera.h"
#include "support/CallbackGate.h"
#include "support/TempDir.h"

namespace {

using testing_support::CallbackGate;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WaitUntil;

// A recording's host whose rate question, asked by the record thread for each picture, can be
// held at the gate once armed (the start asks it too, on the caller's thread).
class GatedHost : public camshared::RecorderHost {
 public:
  explicit GatedHost(CallbackGate* gate) : gate_(gate) {}
  void Arm() { armed_ = true; }
  camshared::RecordingRateSettings RecordRates() const override {
    if (gate_ && armed_) gate_->Hold();
    return {3, 6, 10, false};
  }
  std::string RecordRoot() const override { return std::string(); }
  void OnRecordingEnded(bool) override { ++ends; }
  std::atomic<int> ends{0};

 private:
  CallbackGate* gate_;
  std::atomic<bool> armed_{false};
};

// A session's frames: the first one can be held at the gate.
struct GatedSink {
  CallbackGate* gate = nullptr;
  std::atomic<int> frames{0};
  static void OnFrame(const uint8_t*, int, int, void* user) {
    auto* sink = static_cast<GatedSink*>(user);
    if (++sink->frames == 1 && sink->gate) sink->gate->Hold();
  }
  static void OnStatus(int, int, void*) {}
};

const uint8_t kPicture[] = {0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};

// One owner kind: Hold starts the owner's thread and holds it in a callback, keeping weak
// references to what the thread uses; Stop stops the owner (within its bound) and drops the
// test's own references; Again starts a new owner of that kind and tells whether its thread ran.
struct Owner {
  const char* name;
  std::function<void()> hold;
  std::function<void()> stop;
  std::function<bool()> again;
  std::weak_ptr<void>* used;  // what the held thread uses
};

TEST(ModuleThreadOwners, AThreadHeldInACallbackPastTheBoundIsReportedKeepsWhatItUsesAndTheNextStartWorks) {
  TempDir dir;
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", dir.File("threads.log").c_str());
  std::unique_ptr<CallbackGate> gate;

  std::shared_ptr<GatedHost> host;
  std::shared_ptr<camshared::CAviRecorder> recorder;
  std::weak_ptr<void> recordingUses;

  std::shared_ptr<cseries::CPlaySet> channel;
  std::shared_ptr<GatedSink> sink;
  std::weak_ptr<void> deliveryUses;
  std::weak_ptr<void> deliveryChannel;

  const Owner owners[] = {
      {"recording",
       [&] {
         host = std::make_shared<GatedHost>(gate.get());
         recorder = std::make_shared<camshared::CAviRecorder>(*host);
         recorder->PutFrame(kPicture, sizeof kPicture, 640, 480);
         ASSERT_EQ(recorder->Start(dir.File("held.avi"), 60, host), 1);
         host->Arm();
         Sleep(50);
         recorder->PutFrame(kPicture, sizeof kPicture, 640, 480);
         ASSERT_TRUE(gate->WaitEntered(60000));
         recordingUses = host;
       },
       [&] {
         recorder->Stop();  // waits its bound
         recorder.reset();
         host.reset();
       },
       [&] {
         auto next = std::make_shared<GatedHost>(nullptr);
         auto again = std::make_shared<camshared::CAviRecorder>(*next);
         again->PutFrame(kPicture, sizeof kPicture, 640, 480);
         if (again->Start(dir.File("again.avi"), 60, next) != 1) return false;
         again->Stop();
         return next->ends == 1;
       },
       &recordingUses},
      {"C-series delivery",
       [&] {
         channel = std::make_shared<cseries::CPlaySet>(StubCameras());
         sink = std::make_shared<GatedSink>();
         sink->gate = gate.get();
         channel->SetCallbacks(&GatedSink::OnFrame, &GatedSink::OnStatus, sink.get(), sink);
         ASSERT_EQ(channel->Start(), 0);
         LastStubCamera()->SendFrame("held");
         ASSERT_TRUE(gate->WaitEntered(60000));
         deliveryUses = sink;
         deliveryChannel = channel;
       },
       [&] {
         EXPECT_FALSE(channel->Shutdown(300));
         channel.reset();
         sink.reset();
         EXPECT_FALSE(deliveryChannel.expired()) << "the delivery thread keeps its channel";
       },
       [&] {
         auto next = std::make_shared<cseries::CPlaySet>(StubCameras());
         auto nextSink = std::make_shared<GatedSink>();
         next->SetCallbacks(&GatedSink::OnFrame, &GatedSink::OnStatus, nextSink.get(), nextSink);
         if (next->Start() != 0) return false;
         LastStubCamera()->SendFrame("again");
         return WaitUntil([&] { return nextSink->frames == 1; });
       },
       &deliveryUses},
  };
  for (const Owner& owner : owners) {
    SCOPED_TRACE(owner.name);
    gate = std::make_unique<CallbackGate>();
    owner.hold();
    owner.stop();
    EXPECT_NE(ReadFileBytes(dir.File("threads.log")).find(std::string("thread \"") + owner.name + "\" still runs"),
              std::string::npos);
    EXPECT_FALSE(owner.used->expired()) << "what the held thread uses is alive";
    gate->Release();
    EXPECT_TRUE(WaitUntil([&] { return owner.used->expired(); })) << "and freed once it has left";
    EXPECT_TRUE(owner.again());
  }
  EXPECT_TRUE(WaitUntil([&] { return deliveryChannel.expired(); }));
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", nullptr);
}

}  // namespace
