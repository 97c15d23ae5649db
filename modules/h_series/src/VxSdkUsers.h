#pragma once

namespace hseries {

// VXSDK is one library for every module object of the process: the first object to start it
// initialises it, the last to end cleans it up, so one object's Cleanup never ends it under the
// others. Join is false (and nothing counted) when VX_SDK_Init failed.
bool JoinVxSdk();
void LeaveVxSdk();

}  // namespace hseries
