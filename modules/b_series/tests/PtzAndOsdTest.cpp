// The tables behind PTZ commands and on-screen-text placement.
#include <gtest/gtest.h>

#include "OsdLayout.h"
#include "PtzCodes.h"

using namespace bseries;

TEST(PtzCodes, ApiCommandsBecomeCameraCommands) {
  // API command -> camera command, with the last command 0 before it.
  const int expected[18] = {1, 2, 0, 6, 4, 0, 0, 0, 0, -1, -1, 20, -1, 25, -2, -3, 94, 95};
  // Operations from 0 up are translated to a camera command. Negative ones are compared as they
  // are, which is how -2 and -3 for the patrol commands 14 and 15 get into the table;
  // kNoPtzOperation is written as -1.
  for (unsigned command = 0; command < 18; ++command) {
    const int operation = PtzOperationForApiCommand(command);
    int camera = operation;
    if (operation >= 0) camera = CameraCommandForOperation(operation, 1, 0);
    else if (operation == kNoPtzOperation) camera = -1;
    EXPECT_EQ(camera, expected[command]) << command;
  }
  // 18 is the first number past the table.
  EXPECT_EQ(PtzOperationForApiCommand(18), kNoPtzOperation);
  EXPECT_EQ(PtzOperationForApiCommand(14), kPatrolOnOperation);
  EXPECT_EQ(PtzOperationForApiCommand(15), kPatrolOffOperation);
}

// In these rows an even last command stops with the next number (6 gives 7) and an odd one is
// repeated (7 gives 7), so a second stop sends the same command again.
TEST(PtzCodes, StopFollowsTheLastCommandAndPresetsCarryTheirNumber) {
  struct Case {
    int last;
    int stop;
  } cases[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {7, 7}, {3, 3}, {93, 93}, {20, 21}};
  for (const Case& c : cases) EXPECT_EQ(CameraCommandForOperation(kPtzOperationStop, 1, c.last), c.stop) << c.last;
  EXPECT_EQ(CameraCommandForOperation(kPtzOperationSetPreset, 3, 0), 33);
  EXPECT_EQ(CameraCommandForOperation(kPtzOperationGoToPreset, 3, 0), 32);
  // Operations 4 to 7 count downwards: 93, 92, 91, 90.
  for (int operation : {4, 5, 6, 7}) EXPECT_EQ(CameraCommandForOperation(operation, 0, 0), 97 - operation);
  // The result is 0, not a negative number, and 0 is also what API command 2 turns into.
  EXPECT_EQ(CameraCommandForOperation(23, 0, 0), 0);
}

// Size classes 0, 1 and 2 give 16, 10 and 8 points and set the distance from the far edges: in
// mode 1, class 0 puts y at 480 - 50 = 430. Any other class tested gives 12 points and 0 for a
// coordinate measured from a far edge. Mode 3 falls back to 0, 0 but keeps its class's size.
TEST(OsdLayout, TextPlacesAndSizesFollowModeAndSizeClass) {
  struct Case {
    int mode, sizeClass, width, height;
    OsdPlacement expected;
  } cases[] = {
      {4, 1, 640, 480, {500, 5, 10.0f}},   // whatever the window size
      {4, -1, 640, 480, {0, 5, 12.0f}},    // size class never set
      {4, 0, 640, 480, {410, 5, 16.0f}},   {4, 2, 160, 120, {45, 5, 8.0f}},
      {1, 0, 640, 480, {1, 430, 16.0f}},   {0, 1, 320, 240, {1, 210, 10.0f}},
      {1, 7, 640, 480, {1, 0, 12.0f}},     {2, 2, 160, 120, {1, 5, 8.0f}},
      {8, 2, 160, 120, {45, 95, 8.0f}},    {8, -1, 640, 480, {0, 0, 12.0f}},
      {3, 0, 640, 480, {0, 0, 16.0f}},
  };
  for (const Case& c : cases) {
    const OsdPlacement place = PlaceOsdText(c.mode, c.sizeClass, c.width, c.height);
    EXPECT_EQ(place.x, c.expected.x) << c.mode << "/" << c.sizeClass;
    EXPECT_EQ(place.y, c.expected.y) << c.mode << "/" << c.sizeClass;
    EXPECT_EQ(place.points, c.expected.points) << c.mode << "/" << c.sizeClass;
  }
}

TEST(OsdLayout, TimeLineAboveAddressLine) {
  EXPECT_EQ(ComposeOsdText(true, true, "2024-01-02 03:04:05", "10.0.0.5"), "2024-01-02 03:04:05\n10.0.0.5");
  EXPECT_EQ(ComposeOsdText(false, true, "2024-01-02 03:04:05", "10.0.0.5"), "10.0.0.5");
  EXPECT_EQ(ComposeOsdText(true, false, "2024-01-02 03:04:05", "10.0.0.5"), "2024-01-02 03:04:05");
  EXPECT_EQ(ComposeOsdText(false, false, "2024-01-02 03:04:05", "10.0.0.5"), "");
  // The time itself changes from run to run, so only its length is checked, that of "2024-01-02
  // 03:04:05".
  EXPECT_EQ(OsdTimeText().size(), 19u);
}
