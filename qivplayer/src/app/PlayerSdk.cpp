#include "app/PlayerSdk.h"

#include "VxSdk.h"

// The results are not looked at: whether ".asf" files play is then up to the SDK alone.
void StartPlayerSdk() { VX_SDK_Init(); }

void StopPlayerSdk() { VX_SDK_Cleanup(); }
