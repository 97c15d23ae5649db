/*
 * Builds the SDK's function table once, static because channels keep a reference to it.
 */
#include "CameraFactory.h"

namespace cseries {

const CameraFactory& TolvakitCameras() {
  static const CameraFactory factory{&InitSdk, &ICamera_CreateInstance, &ICamera_DestroyInstance};
  return factory;
}

}  // namespace cseries
