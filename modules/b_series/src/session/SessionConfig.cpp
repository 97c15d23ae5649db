// The session's configuration over CGI: the camera's picture parameters with their cache, the
// Wi-Fi scan, the alarm switches, the factory parameters and reset, and the network settings
// of a camera found by search.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "CgiRequests.h"
#include "CgiText.h"
#include "DDJpgVideo.h"
#include "FactoryParams.h"
#include "HttpCameraSession.h"
#include "HttpTcpClient.h"
#include "LibraryState.h"
#include "NetworkSettingsPacket.h"
#include "SeriesTraits.h"
#include "WifiScanReply.h"
#include "seams/LibraryMessageBox.h"

namespace bseries {

namespace {

// Waited after each control request in ApplyCameraParams, whether it succeeded or failed.
constexpr DWORD kControlPauseMs = 20;
// The camera's mode value carries the mains frequency: mode 0 stands for 50 and mode 1 for 60, in
// both GetConfig and SetConfig.
constexpr int kPowerFrequencyMode0 = 50;
constexpr int kPowerFrequencyMode1 = 60;
constexpr char kFactoryBoxCaption[] = "Factory settings";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Tells SetConfig which types must not come with a null record. Network, alarm and factory are
// named outright because SetConfig dereferences their records, whatever RequiredConfigSize returns
// for them.
bool SetNeedsRecord(unsigned type) {
  return RequiredConfigSize(type) != 0 || type == CFG_NETWORK || type == CFG_ALARM || type == CFG_FACTORY;
}

bool Refused(const std::string& reply) { return UpperCase(reply).find("401 UNAUTHORIZED") != std::string::npos; }

// Texts that carry secrets are wiped once sent.
void Wipe(std::string& text) {
  // clear() only resets the length and leaves the characters in the buffer, so they are
  // overwritten first. SecureZeroMemory is used because a plain memset before a clear may be
  // optimised away.
  if (!text.empty()) SecureZeroMemory(&text[0], text.size());
  text.clear();
}

}  // namespace

// One change to the camera, filled by SetConfig from the client's record and carried out by
// ApplyCameraParams. Only the fields belonging to the chosen kind are read; the others keep their
// defaults.
struct CHttpCameraSession::CameraOperation {
  enum Kind { kNothing, kResolution, kColour, kImage, kOsd, kWifiScanStart, kAlarmWrite } kind = kNothing;
  int resolution = -1;
  uint8_t brightness = 0;
  uint8_t contrast = 0;  // the camera's scale
  // A negative mode makes ApplyCameraParams skip the mode request.
  int mode = -1;
  int32_t flip = 0;
  int32_t mirror = 0;
  unsigned osdFlags = 0;
  int osdPosition = 0;
  AlarmConfig alarm{};
};

// Returns a copy, so callers can compare values without holding cacheMutex_ during a network
// exchange.
CameraParamCache CHttpCameraSession::Cache() const {
  std::lock_guard<std::mutex> hold(cacheMutex_);
  return cache_;
}

// Refreshes both the report and the cache from the camera. Returns 1 when read, -2 when nothing
// came back and -3 on a refusal. A device of another series also gives 1, but with a default
// report whose resolution is unknown and with the cache untouched.
int CHttpCameraSession::ReadCameraParams(CameraParamReport* report) {
  *report = CameraParamReport();
  report->values.resolutionCode = kResolutionUnknown;
  const DeviceInfo info = Info();
  if (info.seriesLetter != kSeriesLetter) return 1;
  {
    // The cache is emptied before the camera is asked, so a failed read leaves defaults rather
    // than old values. The lock ends with this block and is not held during the exchange.
    std::lock_guard<std::mutex> hold(cacheMutex_);
    cache_ = CameraParamCache();
  }
  std::string reply =
      ExchangeCgi(info.resolvedAddress, info.port, CameraParamsRequest(info.account, info.password), kParamsReadWindow);
  if (reply.empty()) return -2;
  std::shared_ptr<CDDJpgVideo> output = PictureOutput();
  if (output) {
    // These two come from the picture output, not from the camera's reply. They are filled in
    // before the refusal check, so the report still carries them when the result is -3.
    report->osdFlags = output->OsdFlags();
    report->osdPosition = output->PositionMode();
  }
  // A refusal shows in the status line or in the body: look before the headers are dropped.
  if (UpperCase(reply).find("401 UNAUTHORIZED") != std::string::npos) return -3;
  const size_t headerEnd = reply.find("\r\n\r\n");
  // The 4 skips the blank line's own "\r\n\r\n". A reply without a blank line is parsed whole.
  if (headerEnd != std::string::npos && headerEnd > 0) reply.erase(0, headerEnd + 4);
  // Keys are looked for after a first character: the line that starts the body is read too.
  const std::string upper = "\n" + UpperCase(reply);
  report->values = ParseCameraParams(upper);
  {
    std::lock_guard<std::mutex> hold(cacheMutex_);
    cache_ = report->values;
  }
  if (output) output->SetSizeClass(report->values.resolutionCode);
  return 1;
}

// Returns 1 on success, -1 for a null record or a wrong identity size, and 0 for any other wrong
// size. Camera-backed types pass on the negative result of their read and leave the record as it
// was.
int CHttpCameraSession::GetConfig(unsigned type, void* record, unsigned size) {
  if (!record) return -1;
  if (type == CFG_DEVICE_IDENTITY) {
    if (size != sizeof(DeviceIdentity)) return -1;
    if (Info().seriesLetter == kSeriesLetter) {
      CheckBrand();
      // The record is written only when the brand matches, yet 1 is returned either way. A caller
      // that wants to tell the cases apart must clear the record beforehand.
      if (BrandMatches()) {
        DeviceIdentity identity{};
        // The structure starts zeroed and at most size - 1 characters are copied, so the brand
        // stays terminated even when it is cut short.
        std::strncpy(identity.brand, Trimmed(context_.brandWord).c_str(), sizeof identity.brand - 1);
        std::memcpy(record, &identity, sizeof identity);
      }
    }
    return 1;
  }
  const unsigned required = RequiredConfigSize(type);
  if (required && size != required) return 0;

  CameraParamReport report;
  // Runs for each type that gets this far, refreshing the cache and the output's size class as a
  // side effect. Cases that don't depend on the reply ignore the result.
  const int read = ReadCameraParams(&report);
  const CameraParamCache& values = report.values;
  // Values that come from the camera are not reported when the camera could not be asked.
  switch (type) {
    case CFG_VIDEO_COLOR: {
      if (read < 0) return read;
      auto* colour = static_cast<VideoColorConfig*>(record);
      colour->brightness = values.brightness;
      colour->saturation = kConfigNotSupported;
      colour->contrast = ContrastToApi(values.contrast);
      colour->hue = kConfigNotSupported;
      return 1;
    }
    case CFG_VIDEO_IMAGE: {
      if (read < 0) return read;
      auto* image = static_cast<VideoImageConfig*>(record);
      image->flip = values.flipState & 1;
      // The mirror bit is passed on unshifted: flipState 3 gives flip 1 and mirror 2, so clients
      // must test for non-zero and not for 1.
      image->mirror = values.flipState & 2;
      // Only mode 2 is reported here; modes 0 and 1 are the frequency settings, which
      // CFG_POWER_FREQUENCY reports.
      image->mode = values.mode == 2 ? 2 : kConfigNotSupported;
      return 1;
    }
    case CFG_STREAM_ENCODE: {
      auto* encode = static_cast<StreamEncodeConfig*>(record);
      encode->encoderValue2 = encode->encoderValue3 = encode->encoderValue6 = 0;
      return 1;
    }
    case CFG_OSD: {
      auto* osd = static_cast<OsdConfig*>(record);
      // The field names don't match their use: showTime carries the OSD flags and showName the
      // position mode. SetConfig reads them back the same way, so both sides must change together.
      osd->showTime = static_cast<uint16_t>(report.osdFlags);
      osd->showName = static_cast<uint16_t>(report.osdPosition);
      osd->name[0] = '\0';
      return 1;
    }
    case CFG_STREAM_RESOLUTION:
      if (read < 0) return read;
      static_cast<StreamResolutionConfig*>(record)->resolution = values.resolutionCode;
      return 1;
    case CFG_POWER_FREQUENCY:
      if (read < 0) return read;
      // With any mode other than 0 or 1 the frequency field is left as the caller set it, and the
      // result is still 1.
      if (values.mode == 0) static_cast<PowerFrequencyConfig*>(record)->frequency = kPowerFrequencyMode0;
      if (values.mode == 1) static_cast<PowerFrequencyConfig*>(record)->frequency = kPowerFrequencyMode1;
      return 1;
    case CFG_WIFI:
      return ReadWifiScan(static_cast<WifiScanResult*>(record));
    case CFG_ALARM:
      return ReadAlarm(static_cast<AlarmConfig*>(record));
    case CFG_FACTORY:
      return FactoryParams(static_cast<FactoryConfig*>(record), true);
    default:
      return 1;
  }
}

// Checks the record, reads the camera's present values, then either handles the type directly or
// turns it into a CameraOperation. Results of ApplyCameraParams are reduced to 1 or 0, so its
// negative codes don't reach the caller.
int CHttpCameraSession::SetConfig(unsigned type, const void* record, unsigned size) {
  if (!record && SetNeedsRecord(type)) return 0;
  const unsigned required = RequiredConfigSize(type);
  if (required && size != required) return 0;

  CameraParamReport report;
  const int read = ReadCameraParams(&report);
  // These three types are handled before the read result is tested, so they go ahead even when the
  // camera gave no answer to the parameter request.
  switch (type) {
    case CFG_NETWORK:
      return SendNetworkConfig(Library().search, *static_cast<const NetworkConfig*>(record));
    case CFG_FACTORY: {
      // FactoryParams takes a changeable record and the client's is const, so a local copy is
      // passed and then wiped. The result is kept in a variable so that the wipe comes before the
      // return.
      FactoryConfig factory = *static_cast<const FactoryConfig*>(record);
      const int result = FactoryParams(&factory, false);
      SecureZeroMemory(&factory, sizeof factory);
      return result;
    }
    case CFG_FACTORY_RESET:
      return RestoreFactory();
    default:
      break;
  }
  // A camera that cannot be asked or refuses is not changed: its present values are unknown.
  if (read < 0) return 0;

  const CameraParamCache& now = report.values;
  CameraOperation operation;
  switch (type) {
    case CFG_VIDEO_COLOR: {
      const auto* colour = static_cast<const VideoColorConfig*>(record);
      operation.kind = CameraOperation::kColour;
      operation.brightness = static_cast<uint8_t>(colour->brightness);
      // Converted first because the cache holds contrast on the camera's scale, and
      // ApplyCameraParams compares the two directly.
      operation.contrast = ContrastToCamera(colour->contrast);
      break;
    }
    case CFG_VIDEO_IMAGE: {
      const auto* image = static_cast<const VideoImageConfig*>(record);
      operation.kind = CameraOperation::kImage;
      // Without a request for mode 2 the present mode is handed over. It equals the cached one, so
      // no mode request is sent and the frequency setting survives.
      operation.mode = image->mode == 2 ? 2 : now.mode;
      // Only the low byte counts: 0x100 is taken as 0 and 0x101 as 1.
      operation.flip = image->flip & 0xFF;
      operation.mirror = image->mirror & 0xFF;
      break;
    }
    case CFG_STREAM_ENCODE:
      // The camera has no encoder request: the client's encoder values change nothing here.
      operation.kind = CameraOperation::kNothing;
      break;
    case CFG_OSD: {
      const auto* osd = static_cast<const OsdConfig*>(record);
      operation.kind = CameraOperation::kOsd;
      operation.osdFlags = static_cast<uint16_t>(osd->showTime);
      operation.osdPosition = static_cast<uint16_t>(osd->showName);
      break;
    }
    case CFG_STREAM_RESOLUTION:
      operation.kind = CameraOperation::kResolution;
      operation.resolution = static_cast<const StreamResolutionConfig*>(record)->resolution;
      break;
    case CFG_POWER_FREQUENCY: {
      const int32_t frequency = static_cast<const PowerFrequencyConfig*>(record)->frequency;
      operation.kind = CameraOperation::kImage;
      // 50 becomes mode 0, 60 becomes mode 1, and any other number becomes mode 2, the one
      // CFG_VIDEO_IMAGE reports.
      operation.mode = frequency == kPowerFrequencyMode0 ? 0 : frequency == kPowerFrequencyMode1 ? 1 : 2;
      // The image operation works out a flip state each time, so the present bits must be passed
      // along. Left at their defaults, they would stand for a picture neither flipped nor
      // mirrored.
      operation.flip = now.flipState & 1;
      operation.mirror = now.flipState & 2;
      break;
    }
    case CFG_WIFI:
      operation.kind = CameraOperation::kWifiScanStart;
      break;
    case CFG_ALARM:
      operation.kind = CameraOperation::kAlarmWrite;
      operation.alarm = *static_cast<const AlarmConfig*>(record);
      break;
    default:
      // Any other type: the resolution just read, which sends nothing.
      operation.kind = CameraOperation::kResolution;
      // ApplyCameraParams finds this equal to the cached resolution and returns 1 without a
      // request.
      operation.resolution = now.resolutionCode;
      break;
  }
  return ApplyCameraParams(operation) > 0 ? 1 : 0;
}

// Sends one request and reduces the reply to a code: -2 for no reply, -3 for a refusal, otherwise
// 1. Any other answer counts as success, since the status line is not examined further.
int CHttpCameraSession::SendCameraRequest(const std::string& request) {
  const DeviceInfo info = Info();
  const std::string reply = ExchangeCgi(info.resolvedAddress, info.port, request, kControlWriteWindow);
  if (reply.empty()) return -2;
  return Refused(reply) ? -3 : 1;
}

// Each value is sent only when it differs from the cache, and the cache takes it only once the
// camera answered without refusing; a failed request ends the operation with its result.
int CHttpCameraSession::ApplyCameraParams(const CameraOperation& operation) {
  if (!Link()) return -1;
  const DeviceInfo info = Info();
  if (info.seriesLetter != kSeriesLetter) return 1;
  // The pause comes before the return, so it also separates a failed request from whatever the
  // caller sends next.
  auto control = [&](int param, int value) {
    const int result = SendCameraRequest(CameraControlRequest(CameraControlQuery(param, value), info.account, info.password));
    Sleep(kControlPauseMs);
    return result;
  };
  // Comparisons use this snapshot. SetConfig has just refreshed the cache through
  // ReadCameraParams, so it reflects what the camera last reported.
  const CameraParamCache cache = Cache();
  int result = 1;
  switch (operation.kind) {
    case CameraOperation::kNothing:
      return 1;
    case CameraOperation::kResolution:
      if (operation.resolution < 0 || operation.resolution == cache.resolutionCode) return 1;
      // The camera is sent a translated value, while the cache and the picture output keep the
      // library's own resolution code.
      result = control(kParamResolution, CameraResolutionValue(operation.resolution));
      if (result < 0) return result;
      {
        std::lock_guard<std::mutex> hold(cacheMutex_);
        cache_.resolutionCode = static_cast<uint8_t>(operation.resolution);
      }
      if (std::shared_ptr<CDDJpgVideo> output = PictureOutput()) output->SetSizeClass(operation.resolution);
      return 1;
    case CameraOperation::kColour:
      if (operation.brightness != cache.brightness) {
        if ((result = control(kParamBrightness, operation.brightness)) < 0) return result;
        std::lock_guard<std::mutex> hold(cacheMutex_);
        cache_.brightness = operation.brightness;
      }
      // Contrast is handled after brightness and independently of it. If this request fails, the
      // new brightness stays in force on the camera and in the cache, although the operation
      // reports failure.
      if (operation.contrast != cache.contrast) {
        if ((result = control(kParamContrast, operation.contrast)) < 0) return result;
        std::lock_guard<std::mutex> hold(cacheMutex_);
        cache_.contrast = operation.contrast;
      }
      return 1;
    case CameraOperation::kImage: {
      if (operation.mode >= 0 && operation.mode != cache.mode) {
        if ((result = control(kParamMode, operation.mode)) < 0) return result;
        std::lock_guard<std::mutex> hold(cacheMutex_);
        cache_.mode = static_cast<uint8_t>(operation.mode);
      }
      // Flip and mirror share one camera parameter, so they are combined and sent as a single
      // value.
      const uint8_t flipState = FlipStateFor(operation.flip, operation.mirror);
      if (flipState != cache.flipState) {
        if ((result = control(kParamFlip, flipState)) < 0) return result;
        std::lock_guard<std::mutex> hold(cacheMutex_);
        cache_.flipState = flipState;
      }
      return 1;
    }
    case CameraOperation::kOsd:
      if (std::shared_ptr<CDDJpgVideo> output = PictureOutput()) {
        // Nothing goes to the camera here: the OSD belongs to the local picture output, and
        // without one the call still returns 1. The mask keeps the three lowest flags, so 0x0F
        // becomes 0x07.
        output->SetOsdFlags(operation.osdFlags & 0x7);
        output->SetPositionMode(static_cast<int>(operation.osdPosition));
      }
      return 1;
    case CameraOperation::kWifiScanStart:
      // This only asks for the scan to start. The results are fetched by a separate GetConfig call
      // with CFG_WIFI, which goes through ReadWifiScan.
      return SendCameraRequest(WifiScanRequest(info.account, info.password));
    case CameraOperation::kAlarmWrite:
      return SendCameraRequest(SetAlarmRequest(operation.alarm.motionArmed, operation.alarm.inputArmed,
                                               operation.alarm.soundArmed, operation.alarm.outputLinked,
                                               info.account, info.password));
  }
  return result;
}

// Returns -2 for no reply and -3 for a refusal, in both cases before the record is touched.
int CHttpCameraSession::ReadWifiScan(WifiScanResult* record) {
  const DeviceInfo info = Info();
  const std::string reply = ExchangeCgi(info.resolvedAddress, info.port,
                                        WifiScanResultRequest(info.account, info.password), kWifiResultWindow);
  if (reply.empty()) return -2;
  if (Refused(reply)) return -3;
  ParseWifiScan(reply, record);
  return 1;
}

int CHttpCameraSession::ReadAlarm(AlarmConfig* record) {
  const DeviceInfo info = Info();
  const std::string reply =
      ExchangeCgi(info.resolvedAddress, info.port, ParamsRequest(info.account, info.password), kAlarmReadWindow);
  if (reply.empty()) return -2;
  const std::string upper = UpperCase(reply);
  if (upper.find("401 UNAUTHORIZED") != std::string::npos) return -3;
  auto byteOf = [&](const char* key) {
    // strtol gives 0 for empty or non-numeric text, so such a value reads as a switch that is off.
    // The cast keeps the low byte.
    return static_cast<uint8_t>(std::strtol(ExtractUpperCgiValue(upper, key).c_str(), nullptr, 10));
  };
  record->motionArmed = byteOf("alarm_motion_armed");
  record->inputArmed = byteOf("alarm_input_armed");
  record->soundArmed = byteOf("alarm_sounddetect_armed");
  record->outputLinked = byteOf("alarm_iolinkage");
  return 1;
}

// Reads or writes the factory parameters, depending on the flag. Failure is 0 here, not a negative
// code, and each path wipes the request text, which is built with the account and password.
int CHttpCameraSession::FactoryParams(FactoryConfig* record, bool read) {
  const DeviceInfo info = Info();
  if (read) {
    std::string request = FactoryParamsRequest(info.account, info.password);
    const std::string reply = ExchangeCgi(info.resolvedAddress, info.port, request, kFactoryReadWindow);
    Wipe(request);
    return reply.empty() ? 0 : ParseFactoryParams(reply, record);
  }
  std::string query = FactoryParamsQuery(*record);
  std::string request = SetFactoryParamsRequest(query, info.account, info.password);
  // The request already holds what it needs from the query, so the query is wiped before the
  // connection is attempted.
  Wipe(query);
  CHttpTcpClient client(info.resolvedAddress, info.port);
  // Connecting and sending are done step by step so that two failures can be told apart: a request
  // that never went out returns 0 quietly, while one sent but not confirmed also shows a message
  // box.
  const bool sent = client.Connect(kFactoryWriteWindow.first, kFactoryWriteWindow.last) > 0 &&
                    client.Send(request, kFactoryWriteWindow.sendAttempts) > 0;
  if (!sent) {
    Wipe(request);
    return 0;
  }
  const std::string reply =
      client.RecvAll(kFactoryWriteWindow.receiveSeconds) > 0 ? client.GetReply() : std::string();
  if (FactoryWriteConfirmed(reply)) {
    Wipe(request);
    return 1;
  }
  // The masked line is built from the request, so it must be made before the wipe; only the masked
  // text is shown.
  std::string shown = MaskedRequestLine(request);
  Wipe(request);
  ShowLibraryMessageBox(nullptr, shown.c_str(), kFactoryBoxCaption, MB_OK | MB_ICONWARNING);
  return 0;
}

// Asks the camera to reset itself. Success needs an actual reply that is not a refusal: a failed
// connection, a failed send or silence after sending all return 0.
int CHttpCameraSession::RestoreFactory() {
  const DeviceInfo info = Info();
  CHttpTcpClient client(info.resolvedAddress, info.port);
  if (client.Connect(kFactoryResetWindow.first, kFactoryResetWindow.last) <= 0) return 0;
  if (client.Send(RestoreFactoryRequest(info.account, info.password), kFactoryResetWindow.sendAttempts) <= 0) return 0;
  const std::string reply = client.RecvAll(kFactoryResetWindow.receiveSeconds) > 0 ? client.GetReply() : std::string();
  return !reply.empty() && !Refused(reply) ? 1 : 0;
}

}  // namespace bseries
