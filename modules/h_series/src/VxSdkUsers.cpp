/*
 * Counts VXSDK's users under one mutex, held across VX_SDK_Init and VX_SDK_Cleanup, so a second
 * caller waits until either has finished.
 */
#include "VxSdkUsers.h"

#include <mutex>

#include "VxSdk.h"

namespace hseries {

namespace {
std::mutex g_mutex;
int g_users = 0;
}  // namespace

bool JoinVxSdk() {
  std::lock_guard<std::mutex> hold(g_mutex);
  if (g_users == 0 && VX_SDK_Init() != VX_OK) return false;
  ++g_users;
  return true;
}

void LeaveVxSdk() {
  std::lock_guard<std::mutex> hold(g_mutex);
  if (g_users == 0) return;
  if (--g_users == 0) VX_SDK_Cleanup();
}

}  // namespace hseries
