#pragma once

// How the API's PTZ commands become the camera's decoder-control command codes.
namespace bseries {

constexpr int kNoPtzOperation = -1;
constexpr int kPatrolOnOperation = -2;
constexpr int kPatrolOffOperation = -3;

constexpr int kPtzOperationSetPreset = 17;
constexpr int kPtzOperationGoToPreset = 18;
constexpr int kPtzOperationCentre = 19;
constexpr int kPtzOperationStop = 20;

constexpr int kCameraCentreCommand = 25;
constexpr int kCameraPatrolOn = 26;
constexpr int kCameraPatrolOff = 28;

// The PTZ operation for an API command, kPatrolOn/OffOperation for 14 and 15, or kNoPtzOperation.
int PtzOperationForApiCommand(unsigned command);

// The camera's command code for an operation; the stop operation follows the last code sent.
int CameraCommandForOperation(int operation, unsigned preset, int lastCommand);

// The decoder-control request's one-step switch for a command sent with the one-step flag:
// the B cameras take "&onestep=1" without the flag and nothing with it; the L cameras take
// "&onestep=0" without the flag and for the centre command, else "&onestep=1".
const char* OneStepSuffix(int oneStepFlag, int command);

}  // namespace bseries
