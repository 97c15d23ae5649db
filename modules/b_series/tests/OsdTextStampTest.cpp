// The kept on-screen text: stamped pictures show exactly what drawing the text on them shows,
// and a drawing the stamp cannot reproduce is never stamped.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DDJpgVideo.h"
#include "HttpDeviceContext.h"
#include "OsdLayout.h"
#include "OsdTextStamp.h"
#include "WineFonts.h"
#include "b_camera/FramePainter.h"
#include "picture/JpegDibDecoder.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"

using bseries::OsdTextStamp;

namespace {

// Opaque blue in GDI+ order (alpha, red, green, blue). The brush and every OsdTextStamp here take
// this one value, because the stamp's blend has to match what the brush draws.
constexpr uint32_t kTextColour = 0xFF0000FF;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Bar and grain give neighbouring pixels different values, so a blend that is right only on flat
// colour would show up. The same background with another step stands for a later picture of one
// stream.
std::string TexturedPicture(uint32_t background, int step) {
  fakes::FrameStyle style;
  style.background = background;
  style.bar = 0xF0F0F0;
  style.barWidth = 40;
  style.steps = 25;
  style.grain = 6;
  return fakes::PaintFrame(style, step);
}

// The pixels are copied because the decoder ends with this function. There is one 32-bit value per
// pixel and no row padding, so pixel (x, y) is at y * width + x.
std::vector<uint32_t> Decoded(const std::string& jpeg) {
  wvpicture::JpegDibDecoder decoder;
  EXPECT_TRUE(decoder.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
  const auto* bits = static_cast<const uint32_t*>(decoder.Bits());
  return std::vector<uint32_t>(bits, bits + static_cast<size_t>(decoder.Width()) * decoder.Height());
}

class OsdTextStampTest : public ::testing::Test {
 protected:
  // Runs once before the first fixture is built, since the constructor asks for the generic sans
  // serif family.
  static void SetUpTestSuite() { LoadGenericSansSerifFont(); }
  OsdTextStampTest() {
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    font_.reset(new Gdiplus::Font(Gdiplus::FontFamily::GenericSansSerif(), 16.0f, Gdiplus::FontStyleBold,
                                  Gdiplus::UnitPoint));
    brush_.reset(new Gdiplus::SolidBrush(Gdiplus::Color(kTextColour)));
  }
  ~OsdTextStampTest() override {
    // Members would be destroyed only after this body, when GDI+ is already shut down, so the font
    // and brush have to go here first.
    font_.reset();
    brush_.reset();
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }

  // The place and size that PlaceOsdText gives for mode 4 and size class 0 on a 640x480 picture: x
  // 410, y 5, 16 points.
  static OsdTextStamp::Key KeyFor(const std::wstring& text) {
    OsdTextStamp::Key key;
    key.text = text;
    key.x = 410;
    key.y = 5;
    key.points = 16.0f;
    key.width = kWidth;
    key.height = kHeight;
    return key;
  }

  // The text as the picture output writes it: GDI+ on the picture's own pixels.
  bool DrawText(const OsdTextStamp::Key& key, uint32_t* pixels) {
    // The bitmap wraps the caller's memory with a stride of width * 4 bytes (2560 for 640 pixels),
    // so DrawString changes those pixels directly and nothing is copied back.
    Gdiplus::Bitmap target(key.width, key.height, key.width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels));
    Gdiplus::Graphics graphics(&target);
    return graphics.DrawString(key.text.c_str(), static_cast<INT>(key.text.size()), font_.get(),
                               Gdiplus::PointF(Gdiplus::REAL(key.x), Gdiplus::REAL(key.y)), brush_.get()) == Gdiplus::Ok;
  }

  // The key is captured by value, so the renderer may outlive the caller's key, but it uses the
  // fixture's font and brush and must not outlive the fixture.
  OsdTextStamp::Renderer Renderer(const OsdTextStamp::Key& key) {
    return [this, key](uint32_t* pixels) { return DrawText(key, pixels); };
  }

  ULONG_PTR token_ = 0;
  bool started_ = false;
  std::unique_ptr<Gdiplus::Font> font_;
  std::unique_ptr<Gdiplus::SolidBrush> brush_;
};

TEST_F(OsdTextStampTest, StampedPicturesEqualPicturesWithTheTextDrawnOnThem) {
  ASSERT_TRUE(started_);
  ASSERT_EQ(font_->GetLastStatus(), Gdiplus::Ok);
  OsdTextStamp stamp(kTextColour);
  const OsdTextStamp::Key key = KeyFor(L"2026-12-17 21:40:07\n192.168.1.108");
  std::vector<uint32_t> first = Decoded(TexturedPicture(0x204060, 0));
  stamp.DrawAndLearn(key, first.data(), Renderer(key));
  // Fatal, because with nothing kept each Apply below would fail and hide the real cause.
  ASSERT_FALSE(stamp.Refused()) << "the blend does not reproduce this renderer's text";

  struct Case {
    const char* what;
    std::string jpeg;
    bool written;  // already carries another text, drawn where the kept one leaves pixels alone
  };
  // The stamp was learnt on one picture only, so these vary what lies under the text: lighter,
  // darker, already blue, or already changed by other text.
  const Case cases[] = {
      {"another picture of the stream", TexturedPicture(0x204060, 7), false},
      {"bright, with the bar under the text", TexturedPicture(0xF0E0D0, 20), false},
      {"black", TexturedPicture(0x000000, 3), false},
      {"the text's own colour", TexturedPicture(0x0000FF, 11), false},
      {"written on before", TexturedPicture(0x204060, 9), true},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> drawn = Decoded(c.jpeg);
    if (c.written) {
      ASSERT_TRUE(DrawText(KeyFor(L"1999-01-01 00:00:00\n10.0.0.1"), drawn.data()));
    }
    // Copied after any earlier text is written, so both pictures start out identical and differ
    // only in how the new text gets there.
    std::vector<uint32_t> stamped = drawn;
    ASSERT_TRUE(DrawText(key, drawn.data()));
    ASSERT_TRUE(stamp.Apply(key, stamped.data())) << c.what;
    // Counting gives one failure line per case instead of up to 307,200, and it covers the whole
    // picture, so a stray change outside the text counts too.
    size_t differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != stamped[i];
    EXPECT_EQ(differing, 0u) << c.what;
  }

  // Another text (the next second), place or size is not the kept one.
  std::vector<uint32_t> picture = Decoded(TexturedPicture(0x204060, 1));
  // Each key below differs from the kept one in a single field: the text by one second, y 30 for
  // 5, or 10 points for 16. One comparison at the end shows that none of the refused calls wrote
  // anything.
  const std::vector<uint32_t> untouched = picture;
  OsdTextStamp::Key other = KeyFor(L"2026-12-17 21:40:08\n192.168.1.108");
  EXPECT_FALSE(stamp.Apply(other, picture.data()));
  other = key;
  other.y = 30;
  EXPECT_FALSE(stamp.Apply(other, picture.data()));
  other = key;
  other.points = 10.0f;
  EXPECT_FALSE(stamp.Apply(other, picture.data()));
  EXPECT_TRUE(picture == untouched);
}

TEST_F(OsdTextStampTest, ADrawingTheBlendCannotReproduceIsNeverStamped) {
  OsdTextStamp stamp(kTextColour);
  const OsdTextStamp::Key key = KeyFor(L"192.168.1.108");
  // Inverts what lies under a box: the result depends on the picture in a way no coverage does.
  const auto invert = [](uint32_t* pixels) {
    // For example, 0x204060 becomes 0xDFBF9F: red rises from 0x20 to 0xDF, while blending towards
    // blue text could only lower it.
    for (int y = 10; y < 30; ++y)
      for (int x = 420; x < 600; ++x) pixels[y * kWidth + x] ^= 0x00FFFFFF;
    return true;
  };
  std::vector<uint32_t> picture = Decoded(TexturedPicture(0x204060, 0));
  std::vector<uint32_t> expected = picture;
  invert(expected.data());
  stamp.DrawAndLearn(key, picture.data(), invert);
  EXPECT_TRUE(picture == expected) << "the picture still gets the drawing";
  EXPECT_TRUE(stamp.Refused());

  std::vector<uint32_t> next = Decoded(TexturedPicture(0x204060, 5));
  EXPECT_FALSE(stamp.Apply(key, next.data()));
  expected = next;
  invert(expected.data());
  // A refused stamp still has to draw, and exactly once: inverting twice would restore the
  // original pixels and fail the comparison.
  stamp.DrawAndLearn(key, next.data(), invert);
  EXPECT_TRUE(next == expected);
}

// Through the picture output: the second picture of one text (stamped) shows in the window as
// it does when it is the first (drawn).
TEST_F(OsdTextStampTest, TheWindowShowsTheSameWhetherTheTextWasDrawnOrStamped) {
  testing_support::TestWindow window(kWidth, kHeight);
  bseries::CHttpDeviceContext context(bseries::RecordingRates{3, 6, 10, 0});
  const std::string first = TexturedPicture(0x204060, 0), second = TexturedPicture(0xF0E0D0, 20);
  // Each call builds a new output, so no text is kept from the call before; only the pictures
  // within one call can share it. The address alone is shown, as a time line could change between
  // two pictures and stop the second from being stamped.
  auto show = [&](const std::vector<const std::string*>& pictures) {
    bseries::CDDJpgVideo output(&context);
    output.SetWindow(window.Handle());
    output.SetTexts("", "", "192.168.77.100", bseries::kOsdAddressBit);
    output.SetPositionMode(bseries::kOsdTopRight);
    for (const std::string* jpeg : pictures)
      output.Draw(reinterpret_cast<const uint8_t*>(jpeg->data()), jpeg->size(), nullptr);
    return testing_support::CaptureWindow(window.Handle()).pixels;
  };
  // The window's own first painting is over before anything is compared.
  const std::string settle = fakes::PaintFrame(fakes::FrameStyle{});
  show({&settle});
  ASSERT_TRUE(testing_support::WaitForColour(window.Handle(), fakes::FrameStyle{}.background, 20000));
  const std::vector<uint32_t> stamped = show({&first, &second});
  const std::vector<uint32_t> drawn = show({&second});
  ASSERT_EQ(stamped.size(), drawn.size());
  // Two captures without any text would also be equal, so blue pixels are counted as well. The
  // second picture's background, 0xF0E0D0, has enough blue (208) but a red of 240, so it is not
  // mistaken for text.
  size_t differing = 0, blue = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    differing += stamped[i] != drawn[i];
    blue += testing_support::Blue(drawn[i]) > 200 && testing_support::Red(drawn[i]) < 100;
  }
  EXPECT_GT(blue, 50u) << "no text was drawn";
  EXPECT_EQ(differing, 0u);
}

}  // namespace
