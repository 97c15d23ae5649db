/*
 * Builds the camera's answers on the binary command channel: the request's op selects the case,
 * and the answer carries the next op number with a status. An op without a case gives an empty
 * string, meaning no answer.
 */
#include "b_camera/CommandReplies.h"

#include "b_camera/CameraWire.h"

namespace fakes {

namespace {

// A start past the payload's end yields an empty field, because substr would throw there; a field
// without a NUL keeps its full width.
std::string FieldText(const std::string& payload, size_t at, size_t width) {
  if (payload.size() < at) return std::string();
  const std::string field = payload.substr(at, width);
  return field.substr(0, field.find('\0'));
}

std::string Status(uint16_t status) { return wire::U16(status); }

}  // namespace

std::string ReplyToCommand(uint16_t op, const std::string& payload, const CameraSettings& settings) {
  switch (op) {
    case 0:
      return wire::Packet("MO_O", 1, Status(settings.loginStartStatus));
    case 2: {
      const std::string user = FieldText(payload, 0, kCommandCredentialChars + 1);
      const std::string password = FieldText(payload, kCommandCredentialChars + 1, kCommandCredentialChars + 1);
      // The account is cut to the field's length first, so a longer configured name still matches.
      const bool good = payload.size() == 26 && user == settings.user.substr(0, kCommandCredentialChars) &&
                        password == settings.password.substr(0, kCommandCredentialChars);
      return wire::Packet("MO_O", 3, Status(good ? 0 : 1));
    }
    case 4:
      if (settings.openVideoStatus != 0) return wire::Packet("MO_O", 5, Status(settings.openVideoStatus));
      return wire::Packet("MO_O", 5, Status(0) + wire::U32(settings.ticket));
    case 8:
      return wire::Packet("MO_O", 9, Status(0));
    case 11:
      return wire::Packet("MO_O", 12, Status(0));
    default:
      return std::string();
  }
}

std::string AlarmPacket(uint8_t kind) { return wire::Packet("MO_O", 25, std::string(1, static_cast<char>(kind))); }

}  // namespace fakes
