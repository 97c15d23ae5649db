#pragma once
#include "ICamera.h"

namespace cseries {

// How a channel reaches the camera SDK: its three entry points. The module uses tolvakit's own;
// tests give cameras of their own through the same three.
struct CameraFactory {
  int(__cdecl* initSdk)(const char* versionText);
  ICamera*(__cdecl* create)();
  void(__cdecl* destroy)(ICamera* camera);
};

// tolvakit.dll's entry points.
const CameraFactory& TolvakitCameras();

}  // namespace cseries
