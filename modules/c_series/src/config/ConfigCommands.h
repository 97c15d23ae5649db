#pragma once

namespace cseries {

class CRtspCameraSession;

// GetConfig and SetConfig of a session: picture settings through the camera SDK, the rest over
// the camera's web port. Results as the interface gives them: 1 success, 0 failure (-1 for a
// wrong identity record size or a missing record, -3 for a factory reply without a body).
int GetCameraConfig(CRtspCameraSession& session, unsigned type, void* record, unsigned size);
int SetCameraConfig(CRtspCameraSession& session, unsigned type, void* record, unsigned size);

// PTZ moves and presets go out only once live video was asked for.
void SendPtzCommand(CRtspCameraSession& session, unsigned command);
void SendPtzPreset(CRtspCameraSession& session, unsigned action);

}  // namespace cseries
