/*
 * Translates PTZ commands in two steps, API command to operation and operation to camera code, and
 * picks the one-step text for the request. The numberings are separate: API command 1 is operation
 * 0, which becomes kPtzUpCode. Patrol results and kNoPtzOperation are negative and have no camera
 * code, so a caller must handle them before the second step.
 */
#include "PtzCodes.h"

#include "SeriesTraits.h"

namespace bseries {

int PtzOperationForApiCommand(unsigned command) {
  switch (command) {
    case 0: return kPtzOperationStop;
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 9;
    case 6: return 10;
    case 7: return 11;
    case 8: return 12;
    case 11: return 8;
    case 13: return kPtzOperationCentre;
    case 14: return kPatrolOnOperation;
    case 15: return kPatrolOffOperation;
    case 16: return 21;
    case 17: return 22;
    default: return kNoPtzOperation;
  }
}

// lastCommand matters only for a stop: after 20 it gives 21, and after 21 it gives 21 again, so a
// repeated stop sends the same code.
int CameraCommandForOperation(int operation, unsigned preset, int lastCommand) {
  switch (operation) {
    case 0: return kPtzUpCode;
    case 1: return kPtzDownCode;
    case 2: return kPtzLeftCode;
    case 3: return kPtzRightCode;
    case 4: return 93;
    case 5: return 92;
    case 6: return 91;
    case 7: return 90;
    case 8: return 20;
    case kPtzOperationSetPreset: return static_cast<int>(preset) + 30;
    case kPtzOperationGoToPreset: return static_cast<int>(preset) + 29;
    case kPtzOperationCentre: return kCameraCentreCommand;
    // A move started with an even code is stopped by the odd code after it.
    case kPtzOperationStop: return lastCommand % 2 == 0 ? lastCommand + 1 : lastCommand;
    case 21: return 94;
    case 22: return 95;
    default: return 0;
  }
}

const char* OneStepSuffix(int oneStepFlag, int command) {
  if constexpr (kLSeries) return oneStepFlag == 0 || command == kCameraCentreCommand ? "&onestep=0" : "&onestep=1";
  return oneStepFlag == 0 ? "&onestep=1" : "";
}

}  // namespace bseries
