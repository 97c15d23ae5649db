// The renderer in a real window on Xvfb: where the picture lands with and without stretching
// and margins, the time stamp written into the picture, and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VideoRender.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"

using tolvakit::CVideoRender;

namespace {

// A bottom-up BGR picture of one colour.
std::vector<uint8_t> Picture(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
  // The first factor is cast so the whole product is taken in size_t. Rows have no padding: 320
  // and 176 pixels give 960 and 528 bytes, already the multiples of four that DIB rows need.
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < picture.size(); i += 3) {
    picture[i] = blue;
    picture[i + 1] = green;
    picture[i + 2] = red;
  }
  return picture;
}

// White is full of blue too, so red has to be low as well.
bool Bluish(uint32_t rgb) { return testing_support::Blue(rgb) > 200 && testing_support::Red(rgb) < 60; }

TEST(VideoRender, PicturesAreCentredUnstretchedAndKeptOffTheMargins) {
  testing_support::TestWindow window(640, 480);
  CVideoRender render;
  render.EnableCache(true);
  render.SetOsd(0, "", RGB(255, 255, 255), 0);
  std::vector<uint8_t> picture = Picture(320, 240, 255, 0, 0);

  render.SetStretch(0);
  ASSERT_EQ(render.Draw(window.Handle(), picture.data(), 320, 240), 0);
  const RECT centred = render.LastDestination();
  // (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120; adding the picture's size gives 480 and 360.
  EXPECT_EQ(centred.left, 160);
  EXPECT_EQ(centred.top, 120);
  EXPECT_EQ(centred.right, 480);
  EXPECT_EQ(centred.bottom, 360);
  const testing_support::Capture shown = testing_support::CaptureWindow(window.Handle());
  // The averaged area lies 40 and 30 pixels inside the picture's edges; the point at x = 80 is in
  // the strip left of it.
  EXPECT_TRUE(Bluish(shown.MeanOf(200, 150, 440, 330)));
  EXPECT_FALSE(Bluish(shown.At(80, 240)));

  render.SetStretch(1);
  render.SetMargins(10, 10, 10, 10);
  ASSERT_EQ(render.Draw(window.Handle(), picture.data(), 320, 240), 0);
  const RECT inside = render.LastDestination();
  // Stretching fills the 620 x 460 pixels the margins leave, although that is not quite the
  // picture's 4:3.
  EXPECT_EQ(inside.left, 10);
  EXPECT_EQ(inside.top, 10);
  EXPECT_EQ(inside.right, 630);
  EXPECT_EQ(inside.bottom, 470);
  EXPECT_EQ(render.DrawCache(), 0);
}

TEST(VideoRender, TheTimeStampGoesIntoThePicturesTopRightOnly) {
  testing_support::TestWindow window(320, 240);
  CVideoRender render;
  render.SetOsd(1, "Gate", RGB(255, 255, 255), RGB(0, 0, 0));
  std::vector<uint8_t> picture = Picture(320, 240, 255, 0, 0);
  // Draw stamps the caller's own buffer, so a copy is needed to compare with.
  const std::vector<uint8_t> before = picture;
  ASSERT_EQ(render.Draw(window.Handle(), picture.data(), 320, 240), 0);
  // Bottom-up: the picture's top row is the last in memory.
  auto rowChanged = [&](int topRow, int fromX, int toX) {
    const size_t row = static_cast<size_t>(239 - topRow) * 320 * 3;
    // On pure blue, white text raises red and a black background lowers blue, so these two bytes
    // show either.
    for (int x = fromX; x < toX; ++x)
      if (picture[row + x * 3] != before[row + x * 3] || picture[row + x * 3 + 2] != before[row + x * 3 + 2]) return true;
    return false;
  };
  bool stamped = false;
  for (int row = 0; row < 20; ++row) stamped |= rowChanged(row, 160, 320);
  EXPECT_TRUE(stamped);
  // Rows 20 to 39 go unchecked, which leaves the stamp's height some room.
  for (int row = 40; row < 240; ++row) ASSERT_FALSE(rowChanged(row, 0, 320)) << row;
  // A picture of another size gets its own stamp bitmap.
  std::vector<uint8_t> small = Picture(176, 144, 255, 0, 0);
  EXPECT_EQ(render.Draw(window.Handle(), small.data(), 176, 144), 0);
}

TEST(VideoRender, BadPicturesAndGoneWindowsAreRefused) {
  CVideoRender render;
  render.EnableCache(true);
  std::vector<uint8_t> wide = Picture(2049, 2, 0, 0, 0);
  std::unique_ptr<testing_support::TestWindow> window(new testing_support::TestWindow(320, 240));
  EXPECT_EQ(render.Draw(window->Handle(), wide.data(), 2049, 2), -1);
  // The cache is on, yet a refused picture leaves nothing in it to draw.
  EXPECT_EQ(render.DrawCache(), -1);
  EXPECT_EQ(render.Draw(window->Handle(), nullptr, 320, 240), -1);
  std::vector<uint8_t> picture = Picture(320, 240, 0, 0, 255);
  ASSERT_EQ(render.Draw(window->Handle(), picture.data(), 320, 240), 0);
  EXPECT_EQ(render.DrawCache(), 0);
  // DrawCache takes no handle and relies on the window of the last Draw, so it has to notice that
  // this one is destroyed.
  window.reset();
  EXPECT_EQ(render.DrawCache(), -1);
}

}  // namespace
