#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameRateLimiter.h"
#include "LineBuffer.h"
#include "NoticeCounter.h"

using namespace tolvakit;

namespace {

std::string Held(const CLineBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Length()));
}

TEST(LineBuffer, GrowsInSteps) {
  CLineBuffer buffer;
  ASSERT_EQ(buffer.Write("abc", 3), 3);
  EXPECT_EQ(buffer.Capacity(), 2048);
  EXPECT_EQ(buffer.Largest(), 524288);
  const std::vector<char> more(3000, 'm');
  EXPECT_EQ(buffer.Write(more.data(), 3000), 3000);
  EXPECT_EQ(buffer.Capacity(), 8192);
  EXPECT_EQ(Held(buffer), "abc" + std::string(3000, 'm'));
  EXPECT_EQ(buffer.Write("x", 0), 0);
  EXPECT_EQ(buffer.WriteByte('!'), 1);
  EXPECT_EQ(buffer.Length(), 3004);
}

TEST(LineBuffer, RefusesWholeWritesBeyondTheCeiling) {
  CLineBuffer buffer;
  ASSERT_EQ(buffer.SetBufferSize(100, 200), 0);
  EXPECT_EQ(buffer.SetBufferSize(100, 200), -1);  // already allocated
  const std::vector<char> bytes(150, 'b');
  EXPECT_EQ(buffer.Write(bytes.data(), 150), 150);
  EXPECT_EQ(buffer.Capacity(), 200);  // rounded up to 8 KB, but not above the ceiling
  EXPECT_EQ(buffer.Write(bytes.data(), 51), 0);
  EXPECT_EQ(buffer.Length(), 150);
  EXPECT_EQ(buffer.Write(bytes.data(), 50), 50);
  EXPECT_EQ(buffer.Length(), 200);
}

TEST(LineBuffer, MovesItsBytesToTheStartWhenOnlyThereIsRoom) {
  CLineBuffer buffer;
  ASSERT_EQ(buffer.SetBufferSize(64, 64), 0);
  std::string all(64, '.');
  for (int i = 0; i < 64; ++i) all[i] = static_cast<char>('A' + i % 26);
  ASSERT_EQ(buffer.Write(all.data(), 64), 64);
  EXPECT_EQ(buffer.Remove(60), 60);  // a consumer took most of it
  EXPECT_EQ(buffer.Start(), 60);
  EXPECT_EQ(buffer.Write("0123456789", 10), 10);
  EXPECT_EQ(buffer.Start(), 0);
  EXPECT_EQ(Held(buffer), all.substr(60) + "0123456789");
  EXPECT_EQ(buffer.Trim(4), 4);
  EXPECT_EQ(Held(buffer), all.substr(60) + "012345");
}

TEST(LineBuffer, ResetKeepsALargeEnoughAllocationAndCommitsWhatFits) {
  CLineBuffer buffer;
  ASSERT_EQ(buffer.Reset(921600), 0);
  EXPECT_EQ(buffer.Capacity(), 921600);
  EXPECT_EQ(buffer.Largest(), 921600);
  uint8_t* area = buffer.FreeStart();
  std::memcpy(area, "picture", 7);
  EXPECT_EQ(buffer.WriteNull(7), 0);
  EXPECT_EQ(Held(buffer), "picture");
  EXPECT_EQ(buffer.WriteNull(921600 - 6), -1);
  EXPECT_EQ(buffer.Length(), 7);

  ASSERT_EQ(buffer.Reset(1000), 0);
  EXPECT_EQ(buffer.FreeStart(), area);  // the same allocation, emptied
  EXPECT_EQ(buffer.Length(), 0);
  EXPECT_EQ(buffer.FreeSize(), 921600);
  buffer.Release();
  EXPECT_EQ(buffer.Capacity(), 0);
}

// A socket read goes straight into the free space: the room is made behind the bytes kept.
TEST(LineBuffer, ReservesRoomForAProducerBehindTheBytesKept) {
  CLineBuffer buffer;
  ASSERT_EQ(buffer.SetBufferSize(100, 300), 0);
  ASSERT_EQ(buffer.Write(std::string(90, 'k').data(), 90), 90);
  buffer.Remove(80);  // ten bytes of a partial message stay, far from the start
  EXPECT_EQ(buffer.Reserve(50), 90);  // moved to the front: all the rest is free
  EXPECT_EQ(buffer.Start(), 0);
  EXPECT_EQ(buffer.Reserve(200), 290);  // grown, within the ceiling
  std::memcpy(buffer.FreeStart(), "fresh", 5);
  EXPECT_EQ(buffer.WriteNull(5), 0);
  EXPECT_EQ(Held(buffer), std::string(10, 'k') + "fresh");
  EXPECT_EQ(buffer.Reserve(286), 0);  // past the ceiling: refused, nothing changed
  EXPECT_EQ(Held(buffer), std::string(10, 'k') + "fresh");
  EXPECT_EQ(buffer.Reserve(0), 0);
}

TEST(FrameRateLimiter, AllowsOneFramePerPeriod) {
  uint32_t now = 0;
  CFrameRateLimiter gate([&] { return now; });
  EXPECT_TRUE(gate.Allow());  // the first frame, even at time 0
  EXPECT_TRUE(gate.Allow());  // no rate: every frame

  gate.SetFramesPerSecond(25);  // one per 40 ms
  struct Step {
    uint32_t at;
    bool allowed;
  };
  const Step steps[] = {{10, false}, {39, false}, {40, true}, {60, false}, {79, false}, {80, true}, {200, true}};
  for (const Step& step : steps) {
    now = step.at;
    EXPECT_EQ(gate.Allow(), step.allowed) << "at " << step.at;
  }
  now = 0xFFFFFFF0u;  // the timer wraps after 49 days
  EXPECT_TRUE(gate.Allow());
  now = 0x10;
  EXPECT_FALSE(gate.Allow());
  now = 0x18;
  EXPECT_TRUE(gate.Allow());
}

}  // namespace

namespace {

// What comes with every packet is told at once, then at most once a second with its count.
TEST(NoticeCounter, TellsOnceASecondHowManyCame) {
  CNoticeCounter notice;
  uint32_t count = 0;
  EXPECT_TRUE(notice.Count(0xFFFFFF00u, &count));  // near the clock's wrap
  EXPECT_EQ(count, 1u);
  for (int i = 0; i < 99; ++i) EXPECT_FALSE(notice.Count(0xFFFFFF00u + static_cast<uint32_t>(i), &count));
  EXPECT_TRUE(notice.Count(0xFFFFFF00u + 1000u, &count));
  EXPECT_EQ(count, 100u);
  EXPECT_EQ(notice.Total(), 101u);
  notice.Reset();
  EXPECT_TRUE(notice.Count(5, &count));
  EXPECT_EQ(count, 1u);
}

}  // namespace
