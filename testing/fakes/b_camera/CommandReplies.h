#pragma once
#include <cstdint>
#include <string>

#include "b_camera/CameraSettings.h"

namespace fakes {

// The camera's answer to one command packet (empty when it sends none).
std::string ReplyToCommand(uint16_t op, const std::string& payload, const CameraSettings& settings);

// An alarm notification: kind 1 motion, 2 alarm input, 3 other.
std::string AlarmPacket(uint8_t kind);

}  // namespace fakes
