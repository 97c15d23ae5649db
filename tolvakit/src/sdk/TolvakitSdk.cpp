// The SDK's three entry points.
#include <cstring>

#include "Camera.h"
#include "ICamera.h"
#include "LogSink.h"
#include "SockTool.h"

namespace {

// InitSdk accepts a caller only when its version text equals this one exactly.
constexpr char kSdkVersion[] = TOLVAKIT_SDK_VERSION;
// 21 characters and the NUL: a version text of another length stops the build.
static_assert(sizeof kSdkVersion == 22, "the identification text and its NUL");

// Set once, before any camera exists; never cleared.
bool g_initialised = false;

}  // namespace

extern "C" {

int __cdecl InitSdk(const char* versionText) {
  if (!versionText || std::strcmp(versionText, kSdkVersion) != 0) {
    TK_LOG(tolvakit::kLogFailure, "mismatch sdk version,support SDK_VERION=[%s],while input cameraSdkVersion=[%s]",
           kSdkVersion, versionText ? versionText : "(null)");
    return -1;
  }
  // Later calls with the right version also return 0, but the sockets are set up only once.
  if (!g_initialised) {
    g_initialised = true;
    tolvakit::CSockTool::InitWSASocket();
  }
  return 0;
}

ICamera* __cdecl ICamera_CreateInstance() {
  if (!g_initialised) {
    TK_LOG(tolvakit::kLogFailure, "need call InitSdk");
    return nullptr;
  }
  // With nothrow, running out of memory gives the caller null instead of an exception crossing the
  // C interface.
  return new (std::nothrow) tolvakit::CCamera();
}

void __cdecl ICamera_DestroyInstance(ICamera* camera) {
  if (!g_initialised || !camera) return;
  // The cast is unchecked: the pointer must be one that ICamera_CreateInstance returned.
  static_cast<tolvakit::CCamera*>(camera)->Destroy();
}

}  // extern "C"
