// The panes' windowless rules: what a model code allows, which PTZ command a press sends for
// which series and account, the settings pages' value maps and restored defaults, and the
// on-screen display word.
#include <gtest/gtest.h>

#include <cstring>

#include "panes/ptz/CModelCode.h"
#include "panes/videosettings/CVideoPara.h"
#include "panes/ptz/PtzCommands.h"
#include "panes/videosettings/VideoSettingsValues.h"

namespace {

// A digit whose letter is missing reads as -1, while a generic code reads as 9 in all four tested
// places. In these rows presets need 'Z' 3 or 'C' 5, and home and stop are disabled for 'S' 2 or
// 3.
TEST(ModelCode, CapabilitiesPresetsHomeStopVariantAndFDigit) {
  struct Case {
    const char* code;
    int c, s, z, p;  // GetCapability 0, 2, 3, 5
    bool presets;
    bool disablesHomeStop;
    int variant;
    int fDigit;
  };
  // The variant mostly repeats the 'S' digit, but 'S' 9 or no 'S' gives 0, and 'C' 5 with 'S' 0
  // gives 11. The F digit falls back to 1 when the code ends before it. "C1FxS9Z3" yields 'X' -
  // '0' = 88 - 48 = 40, which also shows that the code is upper-cased first.
  const Case cases[] = {
      {"", -1, -1, -1, -1, false, false, 0, 1},
      {"C1F1S0Z0N1P0L0V0", 9, 9, 9, 9, false, false, 0, 1},  // generic
      {"c1f1s0z0n1p0l0v0", 9, 9, 9, 9, false, false, 0, 1},  // generic in any case
      {"qv880", 9, 9, 9, 9, false, false, 0, 8},  // the F digit is read literally
      {"C1F1S2Z3N1P0L0V0", 1, 2, 3, 0, true, true, 2, 1},
      {"C1F2S3Z3N1P1L0V0", 1, 3, 3, 1, true, true, 3, 2},
      {"C5F1S0Z0N1P0L0V0", 5, 0, 0, 0, true, false, 11, 1},
      {"C1F1S1Z0N1P0L0V0", 1, 1, 0, 0, false, false, 1, 1},
      {"C1F1S7", 1, 7, -1, -1, false, false, 7, 1},   // no 'Z': home and stop stay
      {"C1F1S2", 1, 2, -1, -1, false, true, 2, 1},     // short: 'Z' absent disables them
      {"C1FxS9Z3", 1, 9, 3, -1, true, false, 0, 'X' - '0'},
      {"C1F", 1, -1, -1, -1, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    const CModelCode code(c.code);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.c, code.GetCapability(0));
    EXPECT_EQ(c.s, code.GetCapability(2));
    EXPECT_EQ(c.z, code.GetCapability(3));
    EXPECT_EQ(c.p, code.GetCapability(5));
    EXPECT_EQ(c.presets, code.AllowsPresets());
    EXPECT_EQ(c.disablesHomeStop, code.DisablesHomeStop());
    EXPECT_EQ(c.variant, code.GetVariant());
    EXPECT_EQ(c.fDigit, code.GetFDigit());
  }
  // The full codes carry eight letters, numbered 0 to 7, so 8 is the first index past the end.
  // Both out-of-range indices answer -1, the same as an absent letter.
  EXPECT_EQ(-1, CModelCode("C1F1S2Z3").GetCapability(8));
  EXPECT_EQ(-1, CModelCode("C1F1S2Z3").GetCapability(-1));
  EXPECT_EQ(140, CModelCode::DefaultColour(1, 2));
  EXPECT_STREQ("D1\nCIF\nQCIF", CModelCode::ResolutionList(1));
}

// For series H the account name sets the rank and its case counts: "admin" is 0 but "Admin" falls
// to 3. For Q the name is empty and the last argument decides between 1 and 10. ButtonCall takes
// this rank as input.
TEST(PtzCommands, RankFollowsSeriesAndAccount) {
  EXPECT_EQ(1, ptz::AccessRank('B', "guest", false));
  EXPECT_EQ(1, ptz::AccessRank('M', "", false));
  EXPECT_EQ(0, ptz::AccessRank('H', "admin", false));
  EXPECT_EQ(1, ptz::AccessRank('H', "user", false));
  EXPECT_EQ(2, ptz::AccessRank('H', "guest", false));
  EXPECT_EQ(3, ptz::AccessRank('H', "Admin", false));
  EXPECT_EQ(1, ptz::AccessRank('Q', "", true));
  EXPECT_EQ(10, ptz::AccessRank('Q', "", false));
  EXPECT_EQ(10, ptz::AccessRank('V', "admin", false));
}

// A press maps to a movement command and a release to command 0, which keeps the given speed. Rank
// 2 on series H sends neither, so a refused press is not followed by a stray stop.
TEST(PtzCommands, ButtonToCommandAndSpeed) {
  struct Case {
    int button;
    bool pressed;
    char series;
    int rank;
    bool reverse;
    bool send;
    unsigned command;
    unsigned speed;
  };
  // Reversing swaps the commands in pairs: up 1 with down 2, and left 3 with right 4. So a
  // reversed B camera gets 4 for left, while H still gets 3.
  const Case cases[] = {
      {ptz::kButtonUp, true, 'B', 1, false, true, 1, 63},
      {ptz::kButtonUp, true, 'B', 1, true, true, 2, 63},
      {ptz::kButtonLeft, true, 'B', 1, true, true, 4, 63},
      {ptz::kButtonRight, true, 'B', 1, true, true, 3, 63},
      {ptz::kButtonDown, true, 'B', 1, true, true, 1, 63},
      {ptz::kButtonUp, true, 'H', 0, true, true, 1, 63},  // only B reverses
      {ptz::kButtonLeft, true, 'H', 0, true, true, 3, 63},
      {ptz::kButtonLeft, false, 'B', 1, true, true, 0, 63},
      {ptz::kButtonLeft, true, 'H', 2, false, false, 0, 0},  // guest
      {ptz::kButtonLeft, false, 'H', 2, false, false, 0, 0},
      {ptz::kButtonZoomOut, true, 'H', 0, false, true, 6, 63},
      {ptz::kButtonZoomIn, true, 'H', 1, false, true, 5, 63},
      {ptz::kButtonZoomIn, false, 'H', 1, false, true, 0, 63},
      {ptz::kButtonZoomIn, true, 'B', 1, false, false, 0, 0},  // zoom is H only
      {ptz::kButtonZoomIn, true, 'H', 2, false, false, 0, 0},
      {4711, true, 'H', 0, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    const ptz::Call call = ptz::ButtonCall(c.button, c.pressed, c.series, c.rank, c.reverse, 63);
    SCOPED_TRACE(testing::Message() << c.button << (c.pressed ? " down " : " up ") << c.series
                                    << " rank " << c.rank << " rev " << c.reverse);
    EXPECT_EQ(c.send, call.send);
    // When nothing is to be sent, command and speed are not compared; the zeros in those rows are
    // only fillers.
    if (!c.send) continue;
    EXPECT_EQ(c.command, call.command);
    EXPECT_EQ(c.speed, call.speed);
  }
  // A speed of 0 must pass through unchanged and not be taken as "not set".
  EXPECT_EQ(0u, ptz::ButtonCall(ptz::kButtonZoomIn, true, 'H', 0, false, 0).speed)
      << "zoom speed as the INI gives it";
}

TEST(VideoSettingsValues, ResolutionItemsAndIndices) {
  struct Case {
    int variant;
    int index;
    int item;
  };
  // Several stored indices can share one list item: variant 3 shows both 0 and 8 as item 2.
  const Case shown[] = {{3, 0, 2}, {3, 6, 0}, {3, 8, 2}, {7, 4, 4}, {2, 4, 1}, {1, 3, 0}, {0, 2, 2}};
  for (const Case& c : shown) {
    EXPECT_EQ(c.item, video_settings::ResolutionItem(c.variant, c.index))
        << "variant " << c.variant << " index " << c.index;
  }
  // This is the way back from list item to stored index. Variant 3 stores item 2 as 8, so an index
  // of 0 shown as item 2 would be saved as 8. The fallback 99 is no expected index, so an item
  // that fails to map shows up at once.
  const Case stored[] = {{3, 8, 2}, {11, 6, 0}, {8, 0, 3}, {2, 4, 1}, {0, 1, 1}};
  for (const Case& c : stored) {
    EXPECT_EQ(c.index, video_settings::ResolutionIndex(c.variant, c.item, 99))
        << "variant " << c.variant << " item " << c.item;
  }
  // Item -1 is what a list reports with no selection; the third argument, the current index, then
  // comes back unchanged.
  for (int variant : {0, 2, 3}) {
    EXPECT_EQ(7, video_settings::ResolutionIndex(variant, -1, 7)) << "nothing selected keeps it";
  }
  EXPECT_EQ(2, video_settings::ResolutionListFor(3));
  EXPECT_EQ(-1, video_settings::ResolutionListFor(8));
  EXPECT_EQ(4096, video_settings::BitRatesFor(11).back());
  EXPECT_EQ(128, video_settings::BitRatesFor(0).front());
}

// The series matters only for some codes: with 'S' 0, H and C get different colours, but with 'S'
// 2 they get the same four.
TEST(VideoSettingsValues, RestoredColoursFollowVariantAndSeries) {
  struct Case {
    const char* code;
    char series;
    int values[4];
  };
  const Case cases[] = {
      {"C1F1S2Z3N1P0L0V0", 'H', {120, 150, 140, 255}},
      {"C1F1S3Z3N1P0L0V0", 'H', {80, 50, 0, 255}},
      {"C1F1S0Z3N1P0L0V0", 'H', {0, 94, 37, 255}},
      {"C1F1S0Z3N1P0L0V0", 'C', {128, 128, 128, 128}},
      {"C1F1S2Z3N1P0L0V0", 'C', {120, 150, 140, 255}},
  };
  for (const Case& c : cases) {
    const video_settings::Colours colours = video_settings::DefaultColours(CModelCode(c.code), c.series);
    // The comparison is bytewise, so the values in Colours must stay laid out as four ints like
    // the table's.
    EXPECT_EQ(0, std::memcmp(c.values, colours.values, sizeof c.values)) << c.code << " " << c.series;
  }
}

TEST(VideoSettingsValues, RestoredEncoderDefaults) {
  struct Case {
    const char* code;
    bool writesVideo;
    int bitRate, frameRate, resolution;
  };
  // With 'C' 1 and 'F' 1, the 'S' digits 0, 1 and 2 give resolutions 2, 4 and 5. Changing either
  // 'F' to 2 or 'C' to 0 turns the 5 of 'S' 2 into 0.
  const Case cases[] = {
      {"C1F1S3Z3N1P0L0V0", false, 1024, 5, 6},  // high definition
      {"C1F1S0Z3N1P0L0V0", true, 512, 20, 2},   // 'S' 0
      {"C1F1S1Z3N1P0L0V0", true, 512, 20, 4},   // variant 1, 'S' 1 keeps it
      {"C1F1S2Z3N1P0L0V0", true, 512, 20, 5},
      {"C1F2S2Z3N1P0L0V0", true, 512, 20, 0},   // 'F' 2
      {"C0F1S2Z3N1P0L0V0", true, 512, 20, 0},   // 'C' 0
      {"C1F1S9Z3N1P0L0V0", true, 512, 20, 0},
      {"QV880", true, 512, 20, 0},              // generic: 'S' counts as 9
  };
  for (const Case& c : cases) {
    tagCFG_VIDEO_ATTR_S video{};
    tagCFG_ENC_ATTR_S encoder{};
    // Stream 1 selects otherStream as the one to restore. Its four starting values match no
    // expected result, so a checked field among them that was left untouched would fail.
    encoder.stream = 1;
    encoder.otherStream = {3, 77, 88, 99};
    EXPECT_EQ(c.writesVideo, video_settings::RestoreEncoderDefaults(CModelCode(c.code), &video, &encoder))
        << c.code;
    EXPECT_EQ(0, encoder.otherStream.encoderValue6) << c.code;
    EXPECT_EQ(c.bitRate, encoder.otherStream.encoderValue2) << c.code;
    EXPECT_EQ(c.frameRate, encoder.otherStream.encoderValue3) << c.code;
    EXPECT_EQ(c.resolution, encoder.otherStream.resolution) << c.code;
    EXPECT_EQ(0, encoder.stream0.encoderValue2) << "the other stream stays";
    // The high definition row returns false, and for it the video mode, night vision and power
    // frequency are not checked.
    if (c.writesVideo) {
      EXPECT_EQ(2, video.nightVision);
      EXPECT_EQ(1, video.mode);
      EXPECT_EQ(50, encoder.powerFrequency);
    }
  }
}

// The steps share one pair of structures, so their order matters. Mode 2 wins over the frequency;
// with mode 0, frequency 60 is item 1, 0 is item 0, and 55 matches no item and gives -1.
TEST(VideoSettingsValues, BSeriesModeChoice) {
  tagCFG_VIDEO_ATTR_S video{};
  tagCFG_ENC_ATTR_S encoder{};
  video.mode = 2;
  encoder.powerFrequency = 60;
  EXPECT_EQ(2, video_settings::ModeItem(video, encoder)) << "outdoor whatever the frequency";
  video_settings::ApplyModeItem(1, &video, &encoder);
  EXPECT_EQ(0, video.mode);
  EXPECT_EQ(60, encoder.powerFrequency);
  EXPECT_EQ(1, video_settings::ModeItem(video, encoder));
  encoder.powerFrequency = 0;
  EXPECT_EQ(0, video_settings::ModeItem(video, encoder));
  encoder.powerFrequency = 55;
  EXPECT_EQ(-1, video_settings::ModeItem(video, encoder));
  // Choosing item 2 also overwrites the frequency, here 55 with 2, as well as setting the mode.
  video_settings::ApplyModeItem(2, &video, &encoder);
  EXPECT_EQ(2, video.mode);
  EXPECT_EQ(2, encoder.powerFrequency);
}

// Position and flags share one word. The upper right position replaces the initial 16 with 64;
// time adds 1 and address 4, giving 69. The lower right position is 0x80, so with the address flag
// left the word ends as 0x84.
TEST(VideoPara, FlagsAndPosition) {
  CVideoPara word;
  EXPECT_EQ(16u, word.Value());
  word.SetOsdPosition(CVideoPara::kUpperRight);
  word.SetShowFlag(CVideoPara::kShowTime, true);
  word.SetShowFlag(CVideoPara::kShowAddress, true);
  EXPECT_EQ("69", word.Text());
  word.SetShowFlag(CVideoPara::kShowTime, false);
  // Were 3 taken as a bit mask, it would set bits 1 and 2 and the word would end as 7, not 4.
  word.SetShowFlag(3, true);  // not a flag
  word.SetOsdPosition(3);     // not a position: none
  EXPECT_EQ(4u, word.Value());
  word.SetOsdPosition(CVideoPara::kLowerRight);
  EXPECT_EQ(0x84u, word.Value());
}

}  // namespace
