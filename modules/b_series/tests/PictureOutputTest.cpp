// The picture output as a user sees it: pictures decoded, written on and stretched into a
// window on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DDJpgVideo.h"
#include "HttpDeviceContext.h"
#include "WineFonts.h"
#include "OsdLayout.h"
#include "b_camera/FramePainter.h"
#include "hostile/HostilePictures.h"
#include "support/ProcessMemory.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"

using bseries::CDDJpgVideo;
using testing_support::Blue;
using testing_support::CaptureWindow;
using testing_support::Green;
using testing_support::Red;
using testing_support::TestWindow;

namespace {

// The processor time this thread has used. The bound on a costly picture is a bound on the work
// done for it, which a loaded machine stretches in wall-clock time but not in processor time.
uint64_t ThreadCpuMilliseconds() {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  const auto ticks = [](const FILETIME& t) {
    return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return (ticks(kernel) + ticks(user)) / 10000;
}

std::string Picture(uint32_t colour) {
  fakes::FrameStyle style;
  style.background = colour;
  return fakes::PaintFrame(style);
}

std::string Picture(uint32_t colour, int width, int height) {
  fakes::FrameStyle style;
  style.background = colour;
  style.width = width;
  style.height = height;
  return fakes::PaintFrame(style);
}

// The picture with its frame header claiming another size; its data stays as it was.
std::string WithDeclaredSize(std::string jpeg, uint16_t width, uint16_t height) {
  size_t at = 2;  // after the start-of-image marker
  while (at + 9 < jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF) {
    const uint8_t marker = static_cast<uint8_t>(jpeg[at + 1]);
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg[at + 5] = static_cast<char>(height >> 8);
      jpeg[at + 6] = static_cast<char>(height & 0xFF);
      jpeg[at + 7] = static_cast<char>(width >> 8);
      jpeg[at + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
    at += 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
  }
  return std::string();
}

// Rows of the window's top quarter (or bottom quarter) that hold text-blue pixels on the green
// picture.
int TextRows(HWND window, bool bottom = false) {
  const testing_support::Capture capture = CaptureWindow(window);
  const int from = bottom ? capture.height * 3 / 4 : 0;
  const int to = bottom ? capture.height : capture.height / 4;
  int rows = 0;
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const uint32_t p = capture.At(x, y);
      if (Blue(p) > 150 && Green(p) < 150 && Red(p) < 100) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

class PictureOutput : public ::testing::Test {
 protected:
  PictureOutput() : context_(bseries::RecordingRates{3, 6, 10, 0}), output_(&context_), window_(320, 240) {
    output_.SetWindow(window_.Handle());
  }
  void Draw(const std::string& jpeg) {
    output_.Draw(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), nullptr);
  }
  uint32_t Middle() {
    const testing_support::Capture capture = CaptureWindow(window_.Handle());
    return capture.MeanOf(80, 100, 240, 200);
  }

  bseries::CHttpDeviceContext context_;
  CDDJpgVideo output_;
  TestWindow window_;
};

}  // namespace

TEST_F(PictureOutput, DrawsThePictureStretchedAndKeepsItForBadData) {
  Draw(Picture(0xFF0000));
  EXPECT_GT(Red(Middle()), 220);
  EXPECT_LT(Green(Middle()), 40);
  EXPECT_EQ(output_.Width(), 640);
  EXPECT_EQ(output_.Height(), 480);

  Draw("\xFF\xD8not a picture");
  EXPECT_GT(Red(Middle()), 220);

  // Detached from its window, the output draws nothing.
  output_.SetWindow(nullptr);
  Draw(Picture(0x0000FF));
  EXPECT_GT(Red(Middle()), 220);
  output_.SetWindow(window_.Handle());
  Draw(Picture(0x0000FF));
  EXPECT_GT(Blue(Middle()), 220);
}

TEST_F(PictureOutput, OnScreenTextShowsTimeAndAddressWhereTheModePutsIt) {
  ASSERT_TRUE(LoadGenericSansSerifFont());
  const std::string green = Picture(0x00C000);
  output_.SetTexts("", "", "192.168.77.100", 0);
  output_.SetPositionMode(bseries::kOsdTopLeft);
  output_.SetSizeClass(0);
  Draw(green);
  EXPECT_EQ(TextRows(window_.Handle()), 0);

  output_.SetOsdFlags(bseries::kOsdAddressBit);
  Draw(green);
  const int addressOnly = TextRows(window_.Handle());
  EXPECT_GT(addressOnly, 2);

  output_.SetOsdFlags(bseries::kOsdTimeBit | bseries::kOsdAddressBit);
  Draw(green);
  const int both = TextRows(window_.Handle());
  EXPECT_GT(both, addressOnly + 2);  // a second line below the first
  EXPECT_EQ(output_.OsdFlags(), bseries::kOsdTimeBit | bseries::kOsdAddressBit);

  // The bottom-left mode writes below the picture's middle instead.
  output_.SetPositionMode(bseries::kOsdBottomLeft);
  Draw(green);
  EXPECT_EQ(TextRows(window_.Handle()), 0);

  output_.ResetTexts();
  EXPECT_EQ(output_.OsdFlags(), 0u);
  EXPECT_EQ(output_.PositionMode(), bseries::kOsdBottomLeft);
}

// A camera that changes its resolution gets its text written on the new picture, at the new
// picture's place, whatever memory the new picture happens to occupy.
TEST_F(PictureOutput, OnScreenTextFollowsAPictureSizeChange) {
  ASSERT_TRUE(LoadGenericSansSerifFont());
  output_.SetTexts("", "", "192.168.77.100", bseries::kOsdAddressBit);
  output_.SetPositionMode(bseries::kOsdBottomLeft);
  output_.SetSizeClass(0);
  const std::string large = Picture(0x00C000, 1280, 960);
  const std::string small = Picture(0x00C000, 320, 240);
  for (int round = 0; round < 4; ++round) {
    Draw(large);
    ASSERT_EQ(output_.Width(), 1280);
    Draw(small);
    ASSERT_EQ(output_.Width(), 320);
    EXPECT_GT(TextRows(window_.Handle(), true), 2) << "round " << round;
  }
}

// A damaged picture whose header claims a giant size is not a camera's picture: it is refused at
// once, and the window keeps the last one.
TEST_F(PictureOutput, APictureClaimingAGiantSizeIsRefused) {
  Draw(Picture(0xFF0000));
  const std::string giant = WithDeclaredSize(Picture(0x0000FF, 64, 48), 32767, 32767);
  ASSERT_FALSE(giant.empty());
  const ULONGLONG start = GetTickCount64();
  Draw(giant);
  EXPECT_LT(GetTickCount64() - start, 5000u);
  EXPECT_EQ(output_.Width(), 640);
  EXPECT_EQ(output_.Height(), 480);
  EXPECT_GT(Red(Middle()), 220);
}

// Pictures that weigh little and would cost a decoder seconds each (thousands of scans over a
// megapixel, or a header whose missing data would be filled in) are refused at once, and the
// window keeps the last picture. A progressive picture of a few scans still shows.
TEST_F(PictureOutput, CostlyPicturesAreRefusedWithinABoundedTime) {
  const struct {
    const char* name;
    std::string jpeg;
  } cases[] = {
      {"2,000 scans over 1024x1024", fakes::ManyScanPicture(1024, 1024, 2000)},
      {"600 bytes of a 4096x4096 picture", fakes::HeaderOnlyPicture(4096, 4096, 600)},
      {"600 bytes of a 2048x2048 picture", fakes::HeaderOnlyPicture(2048, 2048, 600)},
  };
  Draw(Picture(0xFF0000));
  for (const auto& c : cases) {
    const uint64_t start = ThreadCpuMilliseconds();
    Draw(c.jpeg);
    EXPECT_LT(ThreadCpuMilliseconds() - start, 1000u) << c.name;
    EXPECT_EQ(output_.Width(), 640) << c.name;
    EXPECT_GT(Red(Middle()), 220) << c.name;
  }

  Draw(fakes::ManyScanPicture(320, 240, 9));
  EXPECT_EQ(output_.Width(), 320);
  EXPECT_LT(Red(Middle()), 160);
  EXPECT_GT(Red(Middle()), 100);  // the mid grey of an all-zero picture
}

// The decoded picture of the largest size takes 16 MB: it goes as soon as pictures get smaller,
// and when the session lets the picture go (at a stop or a logout).
TEST_F(PictureOutput, ALargePictureDoesNotKeepItsMemory) {
  constexpr size_t kLargeBytes = size_t{2048} * 2048 * 4;
  const std::string large = fakes::ManyScanPicture(2048, 2048, 1);
  Draw(large);
  ASSERT_EQ(output_.Width(), 2048);
  size_t before = testing_support::WorkingSetBytes();
  Draw(Picture(0xFF0000, 320, 240));
  ASSERT_EQ(output_.Width(), 320);
  EXPECT_GT(before, testing_support::WorkingSetBytes() + kLargeBytes * 3 / 4) << "after a smaller picture";

  Draw(large);
  ASSERT_EQ(output_.Width(), 2048);
  before = testing_support::WorkingSetBytes();
  output_.ReleasePicture();
  EXPECT_GT(before, testing_support::WorkingSetBytes() + kLargeBytes * 3 / 4) << "after the release";
  Draw(Picture(0x0000FF));
  EXPECT_GT(Blue(Middle()), 220) << "the next picture draws as before";
}
