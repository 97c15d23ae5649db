#include "app/PlayerSdk.h"

// Built only where the SDK's library is not part of the build yet.
void StartPlayerSdk() {}

void StopPlayerSdk() {}
