/*
 * Carries out the get and set configuration calls and the PTZ moves of one session. The type picks
 * the route: picture settings go through the session's CPlaySet, the network setting through the
 * LAN search, and Wi-Fi, alarm, factory and reset as web requests. Apart from the identity read
 * and calls refused for a missing record, each get or set first passes TakeSettingsSnapshot, so
 * even a call then refused for its size has already queried the camera. Records arrive as untyped
 * memory, so the picture cases compare the size before casting.
 */
#include "ConfigCommands.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

#include "CameraReplies.h"
#include "CameraRequests.h"
#include "DeviceModule.h"
#include "RtspCameraSession.h"
#include "RtspLanSearch.h"

namespace cseries {
namespace {

constexpr int kIdentityAttempts = 2;
constexpr DWORD kWifiSearchFreshMs = 10000;
constexpr size_t kLastReplyCharsForOk = 30;

// Knows widths only: 640 gives 0, 320 gives 1, 160 gives 2, and any other width, such as 1280,
// gives 3.
int ResolutionIndex(int width) {
  switch (width) {
    case 640: return 0;
    case 320: return 1;
    case 160: return 2;
    default: return 3;
  }
}

// Every command but the identity check first reads the camera's state: its parameters (the
// reply is not needed, the camera expects the query) and the picture size.
int TakeSettingsSnapshot(CRtspCameraSession& session) {
  // The result is ignored on purpose of the flow: an unanswered query does not stop the command
  // that follows.
  SendCameraRequest(session.Login(), ParameterQueryRequest(session.Login()), kPlainBudget, nullptr);
  const int index = ResolutionIndex(session.Channel().GetVideoSize().cx);
  session.SetCachedResolution(index);
  return index;
}

// Maps an index back to a size: 1 is 320x240, 2 is 160x120, and 0, 3 or anything higher goes out
// as 640x480. A negative index sends nothing.
void SendResolution(CRtspCameraSession& session, int index) {
  if (index < 0) return;
  if (index == 1)
    session.Channel().SetVideoSize(320, 240);
  else if (index == 2)
    session.Channel().SetVideoSize(160, 120);
  else
    session.Channel().SetVideoSize(640, 480);
}

bool BrandConfirmed(CRtspCameraSession& session) {
  // IdentityValue keeps the page's quotes, so the expected brand is quoted too: ABC is compared as
  // 'ABC'.
  const std::string expected = "'" + session.ExpectedBrand() + "'";
  for (int attempt = 0; attempt < kIdentityAttempts; ++attempt) {
    std::string reply;
    // The send result needs no check, because a failed request leaves the reply empty and the
    // empty value leads to the next attempt.
    SendCameraRequest(session.Login(), IdentityRequest(session.Login()), kIdentityBudget, &reply);
    const std::string value = IdentityValue(reply);
    // The first value that arrives decides. A different brand is a final answer, and only a
    // missing value is tried again.
    if (!value.empty()) return value == expected;
  }
  return false;
}

std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A brand that is not confirmed also returns 1 but leaves the record as it was, so the return
// value alone does not tell the caller that the brand matched.
int ReadIdentity(CRtspCameraSession& session, void* record, unsigned size) {
  if (size != sizeof(DeviceIdentity)) return -1;
  if (!BrandConfirmed(session)) return 1;
  DeviceIdentity identity{};
  const std::string brand = Trimmed(session.ExpectedBrand());
  std::memcpy(identity.brand, brand.data(), std::min(brand.size(), sizeof identity.brand - 1));
  std::memcpy(record, &identity, sizeof identity);
  return 1;
}

// Works over two calls: the first starts a search and leaves the record alone, and a later one
// within ten seconds fetches the list. Neither the phase nor the number of entries is reported,
// since the caller returns 1 in each case.
void ReadWifiList(CRtspCameraSession& session, void* record, unsigned size) {
  const DWORD now = GetTickCount();
  const DWORD last = session.LastWifiSearch();
  // Zero means that no search was made yet, which is why a tick count of 0 is stored as 1. The
  // unsigned difference survives the wrap of the tick counter: last 0xFFFFFF00 and now 0x100 give
  // 0x200, or 512 ms, which is still fresh.
  if (last == 0 || now - last > kWifiSearchFreshMs) {
    // A fresh search takes the camera a while: this call only starts it.
    session.SetLastWifiSearch(now ? now : 1);
    SendCameraRequest(session.Login(), WifiSearchRequest(session.Login()), kPlainBudget, nullptr);
    return;
  }
  std::string reply;
  if (!SendCameraRequest(session.Login(), WifiListRequest(session.Login()), kPlainBudget, &reply)) return;
  // The division rounds down, so a partial entry at the end of the caller's buffer is never
  // written.
  ParseRouterList(reply, static_cast<WifiScanEntry*>(record), size / sizeof(WifiScanEntry));
}

// The interface's factory record ends before mac2: a caller's record of that size is served
// without it, one with room for mac2 with it.
size_t FactoryBytes(unsigned size) {
  // mac2 starts at byte 250 of the 280: a size of 249 gives 0 (refused), 250 gives 250, and 300 is
  // held to 280. Callers use the result as the length of each copy, so neither record is overrun.
  return size < offsetof(FactoryRecord, mac2) ? 0 : std::min<size_t>(size, sizeof(FactoryRecord));
}

int ReadFactory(CRtspCameraSession& session, void* record, unsigned size) {
  const size_t bytes = FactoryBytes(size);
  if (bytes == 0) return 0;
  std::string reply;
  SendCameraRequest(session.Login(), IdentityRequest(session.Login()), kFactoryReadBudget, &reply);
  FactoryRecord factory{};
  std::memcpy(&factory, record, bytes);
  const int result = ParseFactoryReply(reply, &factory);
  // Copied back only on success, so a refused or broken reply leaves the caller's record
  // unchanged.
  if (result == 1) std::memcpy(record, &factory, bytes);
  return result;
}

int WriteFactory(CRtspCameraSession& session, const void* record, unsigned size) {
  const size_t bytes = FactoryBytes(size);
  if (bytes == 0) return 0;
  // Zeroed first, so a caller's record that ends before mac2 sends an empty mac2 value.
  FactoryRecord factory{};
  std::memcpy(&factory, record, bytes);
  std::string reply;
  if (!SendCameraRequest(session.Login(), FactoryWriteRequest(session.Login(), factory), kFactoryWriteBudget, &reply))
    return 0;
  // Only the last 30 characters count, so in a longer reply the "200 OK" of the status line is not
  // taken for the camera's own "ok". A shorter reply is searched whole.
  std::string tail = reply.size() > kLastReplyCharsForOk ? reply.substr(reply.size() - kLastReplyCharsForOk) : reply;
  for (char& c : tail) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return tail.find("ok") != std::string::npos ? 1 : 0;
}

int ResetCamera(CRtspCameraSession& session) {
  std::string reply;
  if (!SendCameraRequest(session.Login(), ResetRequest(session.Login()), kResetBudget, &reply)) return 0;
  return reply.find("401 Unauthorized") == std::string::npos ? 1 : 0;
}

// Demands the exact size: a larger buffer is refused just like a smaller one.
template <class Record>
bool SizeFits(unsigned size) {
  return size == sizeof(Record);
}

}  // namespace

int GetCameraConfig(CRtspCameraSession& session, unsigned type, void* record, unsigned size) {
  if (!record) return -1;
  if (type == CFG_DEVICE_IDENTITY) return ReadIdentity(session, record, size);
  const int resolution = TakeSettingsSnapshot(session);
  CPlaySet& camera = session.Channel();
  switch (type) {
    case CFG_VIDEO_COLOR: {
      if (!SizeFits<VideoColorConfig>(size)) return 0;
      int brightness = 0, contrast = 0, hue = 0, saturation = 0;
      camera.GetVideoColor(&brightness, &contrast, &hue, &saturation);
      auto* color = static_cast<VideoColorConfig*>(record);
      color->brightness = brightness;
      color->saturation = saturation;
      color->contrast = contrast;
      color->hue = hue;
      return 1;
    }
    case CFG_VIDEO_IMAGE: {
      if (!SizeFits<VideoImageConfig>(size)) return 0;
      int horizontal = 0, vertical = 0;
      camera.GetMirror(&horizontal, &vertical);
      auto* image = static_cast<VideoImageConfig*>(record);
      // flip holds the first value of GetMirror and mirror the second. SetCameraConfig passes them
      // in the same order, so a record read and written back keeps its meaning; change both places
      // together.
      image->flip = horizontal;
      image->mirror = vertical;
      return 1;
    }
    case CFG_STREAM_ENCODE: {
      if (!SizeFits<StreamEncodeConfig>(size)) return 0;
      auto* encode = static_cast<StreamEncodeConfig*>(record);
      encode->encoderValue2 = 0;
      encode->encoderValue6 = 0;
      // The frame rate is the only camera value in this record, and encoderValue3 is also the only
      // field the set call reads.
      encode->encoderValue3 = camera.GetFps();
      return 1;
    }
    case CFG_OSD: {
      if (!SizeFits<OsdConfig>(size)) return 0;
      auto* osd = static_cast<OsdConfig*>(record);
      osd->showTime = 0;
      osd->showName = 0;
      osd->name[0] = '\0';
      return 1;
    }
    case CFG_STREAM_RESOLUTION:
      if (!SizeFits<StreamResolutionConfig>(size)) return 0;
      static_cast<StreamResolutionConfig*>(record)->resolution = resolution;
      return 1;
    case CFG_POWER_FREQUENCY: {
      if (!SizeFits<PowerFrequencyConfig>(size)) return 0;
      const int mode = camera.GetLightMode();
      // A mode of 0 leaves the caller's frequency as it was; the set call likewise sends nothing
      // for 0.
      if (mode != 0) static_cast<PowerFrequencyConfig*>(record)->frequency = mode;
      return 1;
    }
    case CFG_WIFI:
      ReadWifiList(session, record, size);
      return 1;
    case CFG_FACTORY:
      return ReadFactory(session, record, size);
    default:
      return 1;
  }
}

int SetCameraConfig(CRtspCameraSession& session, unsigned type, void* record, unsigned size) {
  // These three types do not read the record when setting, so they may come without one.
  if (!record && type != CFG_FACTORY_RESET && type != CFG_WIFI && type != CFG_OSD) return 0;
  const int resolution = TakeSettingsSnapshot(session);
  CPlaySet& camera = session.Channel();
  switch (type) {
    case CFG_VIDEO_COLOR: {
      if (!SizeFits<VideoColorConfig>(size)) return 0;
      const auto* color = static_cast<const VideoColorConfig*>(record);
      camera.SetVideoColor(color->brightness, color->contrast, color->hue, color->saturation);
      return 1;
    }
    case CFG_VIDEO_IMAGE: {
      if (!SizeFits<VideoImageConfig>(size)) return 0;
      const auto* image = static_cast<const VideoImageConfig*>(record);
      // The camera answers 0 for success: the interface's 1.
      return camera.SetMirror(image->flip, image->mirror) == 0 ? 1 : 0;
    }
    case CFG_STREAM_ENCODE:
      if (!SizeFits<StreamEncodeConfig>(size)) return 0;
      camera.SetFps(static_cast<const StreamEncodeConfig*>(record)->encoderValue3);
      return 1;
    case CFG_OSD:
      return 1;
    case CFG_STREAM_RESOLUTION:
      if (!SizeFits<StreamResolutionConfig>(size)) return 0;
      SendResolution(session, static_cast<const StreamResolutionConfig*>(record)->resolution);
      return 1;
    case CFG_POWER_FREQUENCY: {
      if (!SizeFits<PowerFrequencyConfig>(size)) return 0;
      const int mode = static_cast<const PowerFrequencyConfig*>(record)->frequency;
      if (mode == 0) return 1;
      return camera.SetLightMode(mode) == 0 ? 1 : 0;
    }
    case CFG_NETWORK:
      return LanSearch().SendNetworkSet(*static_cast<const NetworkConfig*>(record), size);
    case CFG_WIFI:
      SendCameraRequest(session.Login(), WifiScanRequest(session.Login()), kPlainBudget, nullptr);
      return 1;
    case CFG_ALARM:
      SendCameraRequest(session.Login(), AlarmSwitchRequest(session.Login(), static_cast<const uint8_t*>(record)),
                        kPlainBudget, nullptr);
      return 1;
    case CFG_FACTORY:
      return WriteFactory(session, record, size);
    case CFG_FACTORY_RESET:
      return ResetCamera(session);
    default:
      // An unhandled type sends back the resolution the snapshot has just read and reports
      // success: a width of 320 gives index 1 and goes out as 320x240.
      SendResolution(session, resolution);
      return 1;
  }
}

void SendPtzCommand(CRtspCameraSession& session, unsigned command) {
  // The command number is the index. Commands 5 to 8 have an empty direction, which is not null
  // and is therefore still sent; 9 to 13 and those above 15 stay null and are dropped.
  static const char* const kDirections[] = {"stop", "up", "down", "left", "right", "", "", "", ""};
  const char* direction = nullptr;
  if (command < sizeof kDirections / sizeof kDirections[0])
    direction = kDirections[command];
  else if (command == 14)
    direction = "updown";
  else if (command == 15)
    direction = "leftright";
  if (!direction) return;
  const CameraLogin& login = session.Login();
  if (!session.LiveRequested() || login.connectAddress.empty() || login.port == 0) return;
  SendCameraRequest(login, PtzMoveRequest(login, direction), kPtzBudget, nullptr);
}

void SendPtzPreset(CRtspCameraSession& session, unsigned action) {
  if (action != PTZ_PRESET_GOTO && action != PTZ_PRESET_SET) return;
  // The cameras take presets as a move request without a direction.
  SendPtzCommand(session, 5);
}

}  // namespace cseries
