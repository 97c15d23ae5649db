// CPublicSet's video settings: the client's two records moved to and from the config records
// of a logged-in device. A config result of 0 or less is a failure.
#include <cstring>

#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"

namespace {

// 27 of the 28 bytes, leaving room for the NUL.
constexpr size_t kMaxOsdText = sizeof(tagCFG_ENC_ATTR_S::osdText) - 1;

LoginHandle HandleOf(const _stDEVINFO* device) { return device ? device->loginHandle : 0; }

template <typename Record>
bool Read(LoginHandle handle, unsigned type, Record* record) {
  // Bytes the call leaves alone read as 0 rather than stack leftovers. After a failed read the
  // record may hold only zeros, so it must not be sent back.
  std::memset(record, 0, sizeof *record);
  return CTRXM_SDKSet::GetConfig(handle, type, record, sizeof *record) > 0;
}

template <typename Record>
bool Write(LoginHandle handle, unsigned type, Record* record) {
  return CTRXM_SDKSet::SetConfig(handle, type, record, sizeof *record) > 0;
}

tagCFG_ENC_STREAM_S& SelectedStream(tagCFG_ENC_ATTR_S* rec, int selector) {
  return selector != 0 ? rec->otherStream : rec->stream0;
}

// Cuts text to the smaller of its own array and maxLength, so a source without a NUL is not read
// past its end. outSize must exceed maxLength for the zero fill to leave a NUL, and the two
// buffers must not overlap, since out is cleared first.
void CopyText(char* out, size_t outSize, const char* text, size_t textSize, size_t maxLength) {
  const size_t length = strnlen(text, textSize < maxLength ? textSize : maxLength);
  std::memset(out, 0, outSize);
  std::memcpy(out, text, length);
}

}  // namespace

int CPublicSet::GetVideoInfo(tagCFG_VIDEO_ATTR_S* rec, _stDEVINFO* device) {
  const LoginHandle handle = HandleOf(device);
  if (!rec || handle == 0) return 0;
  VideoColorConfig colour;
  if (!Read(handle, CFG_VIDEO_COLOR, &colour)) return 0;
  // The cast keeps the low 8 bits: 256 would arrive as 0.
  rec->brightness = static_cast<std::uint8_t>(colour.brightness);
  rec->saturation = static_cast<std::uint8_t>(colour.saturation);
  rec->contrast = static_cast<std::uint8_t>(colour.contrast);
  rec->hue = static_cast<std::uint8_t>(colour.hue);
  VideoImageConfig image;
  // A failure here returns 0 with the colour values in rec already replaced.
  if (!Read(handle, CFG_VIDEO_IMAGE, &image)) return 0;
  rec->flip = static_cast<std::uint8_t>(image.flip);
  rec->mirror = static_cast<std::uint8_t>(image.mirror);
  rec->mode = image.mode;
  return 1;
}

int CPublicSet::SetVideoInfo(tagCFG_VIDEO_ATTR_S* rec, _stDEVINFO* device, int colour, int image) {
  const LoginHandle handle = HandleOf(device);
  if (!rec || handle == 0) return 0;
  bool ok = true;
  // With both flags 0 nothing is sent and the result is 1.
  if (colour) {
    VideoColorConfig config{rec->brightness, rec->saturation, rec->contrast, rec->hue};
    ok = Write(handle, CFG_VIDEO_COLOR, &config) && ok;
  }
  if (image) {
    VideoImageConfig config{rec->flip, rec->mirror, rec->mode};
    // Write stands before && so that it runs even after a failed colour write; the other order
    // would skip it.
    ok = Write(handle, CFG_VIDEO_IMAGE, &config) && ok;
  }
  return ok ? 1 : 0;
}

int CPublicSet::GetVideoEncInfo(tagCFG_ENC_ATTR_S* rec, _stDEVINFO* device) {
  const LoginHandle handle = HandleOf(device);
  if (!rec || handle == 0) return 0;

  OsdConfig osd;
  if (!Read(handle, CFG_OSD, &osd)) return 0;
  rec->showTime = static_cast<std::int16_t>(osd.showTime);
  rec->showName = static_cast<std::int16_t>(osd.showName);
  CopyText(rec->osdText, sizeof rec->osdText, osd.name, sizeof osd.name, kMaxOsdText);

  StreamEncodeConfig encode;
  if (!Read(handle, CFG_STREAM_ENCODE, &encode)) return 0;
  rec->stream = encode.stream != 0 ? 1 : 0;
  // The device names the stream, and only that stream's slot is filled; the other keeps what rec
  // held.
  tagCFG_ENC_STREAM_S& encoded = SelectedStream(rec, encode.stream);
  encoded.encoderValue2 = encode.encoderValue2;
  encoded.encoderValue3 = encode.encoderValue3;
  encoded.encoderValue6 = encode.encoderValue6;

  StreamResolutionConfig resolution;
  if (!Read(handle, CFG_STREAM_RESOLUTION, &resolution)) return 0;
  // This answer overrides the selector set from the encoder record. If the two differ, say 0 and
  // then 1, the encoder values sit in stream0, the resolution in otherStream, and rec->stream ends
  // as 1.
  rec->stream = resolution.stream != 0 ? 1 : 0;
  SelectedStream(rec, resolution.stream).resolution = resolution.resolution;

  PowerFrequencyConfig power;
  if (!Read(handle, CFG_POWER_FREQUENCY, &power)) return 0;
  rec->powerFrequency = power.frequency;
  return 1;
}

int CPublicSet::SetVideoEncInfo(tagCFG_ENC_ATTR_S* rec, _stDEVINFO* device) {
  const LoginHandle handle = HandleOf(device);
  if (!rec || handle == 0) return 0;
  // rec->stream decides which slot is sent; the other slot is ignored.
  const tagCFG_ENC_STREAM_S& selected = SelectedStream(rec, rec->stream);
  bool ok = true;

  OsdConfig osd;
  // Reading first keeps whatever the record holds beyond the fields set below. A failed read here,
  // or of the power or resolution record, returns at once without undoing earlier writes; a failed
  // write only clears ok, and the next record is still tried.
  if (!Read(handle, CFG_OSD, &osd)) return 0;
  osd.showTime = rec->showTime;
  osd.showName = rec->showName;
  CopyText(osd.name, sizeof osd.name, rec->osdText, sizeof rec->osdText, kMaxOsdText);
  ok = Write(handle, CFG_OSD, &osd) && ok;

  // Without the device's current encoder record there is nothing to change: a record of zeros
  // would overwrite the encoder values that rec does not carry.
  StreamEncodeConfig encode;
  if (Read(handle, CFG_STREAM_ENCODE, &encode)) {
    encode.stream = rec->stream;
    encode.encoderValue2 = selected.encoderValue2;
    encode.encoderValue3 = selected.encoderValue3;
    encode.encoderValue6 = selected.encoderValue6;
    ok = Write(handle, CFG_STREAM_ENCODE, &encode) && ok;
  } else {
    ok = false;
  }

  PowerFrequencyConfig power;
  if (!Read(handle, CFG_POWER_FREQUENCY, &power)) return 0;
  power.frequency = rec->powerFrequency;
  ok = Write(handle, CFG_POWER_FREQUENCY, &power) && ok;

  StreamResolutionConfig resolution;
  if (!Read(handle, CFG_STREAM_RESOLUTION, &resolution)) return 0;
  resolution.stream = rec->stream;
  resolution.resolution = selected.resolution;
  ok = Write(handle, CFG_STREAM_RESOLUTION, &resolution) && ok;

  return ok ? 1 : 0;
}
