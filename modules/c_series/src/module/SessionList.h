#pragma once
#include <memory>

#include "AviRecorder.h"
#include "DeviceModule.h"
#include "IdTable.h"
#include "RtspCameraSession.h"

namespace cseries {

// The process's sessions, by login handle, shared by every module object.
wv::IdTable<CRtspCameraSession>& Sessions();

// The session of a handle, or null for a handle no login issued (series letters included).
std::shared_ptr<CRtspCameraSession> FindSession(LoginHandle handle);

// The cameras new sessions get: tolvakit's, unless a test of the module's parts gave its own.
const CameraFactory& SessionCameras();
void UseSessionCameras(const CameraFactory& cameras);

// The recording rates Init set for the whole process (3, 6, 10 and the switch off until then).
camshared::RecordingRateSettings ModuleRates();
void SetModuleRates(const unsigned char table[4]);

}  // namespace cseries
