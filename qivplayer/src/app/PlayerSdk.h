#pragma once
// The outside device SDK's start and end for the whole program: the application starts it once
// and ends it at exit, which also ends every playback it still runs.
void StartPlayerSdk();
void StopPlayerSdk();
