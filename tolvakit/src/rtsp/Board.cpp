/*
 * Keeps what a device reports about itself and tells a sink when it changes. Response sorts
 * replies by the method of their request and hands them to the parsers; the body of a
 * GET_PARAMETER reply goes on to Message, which acts on its "cmd" value. One lock guards all the
 * state: the Parse methods do not take it but rely on their callers holding it. Events are raised
 * with the lock held, so a sink may call the getters on the same thread but must not wait for
 * another thread that needs this object.
 */
#include "Board.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Base64.h"
#include "DecimalText.h"
#include "LogSink.h"
#include "ParamList.h"
#include "RtspText.h"

namespace tolvakit {

namespace {

constexpr size_t kSdpLimit = 2047;
// The "%31s" and "%31[" widths in the sscanf calls must stay equal to this limit, since the
// buffers are one character larger.
constexpr size_t kShortTextLimit = 31;
constexpr size_t kDeviceIdLimit = 1023;
constexpr size_t kDeviceNameLimit = 2047;
constexpr size_t kPresetTextLimit = 16384;

// The rest of the line that starts at text (without its "\r\n"), at most limit characters.
std::string RestOfLine(const char* text, size_t limit) {
  const char* end = std::strstr(text, "\r\n");
  size_t length = end ? static_cast<size_t>(end - text) : std::strlen(text);
  return std::string(text, std::min(length, limit));
}

// The value of a header "\r\n<name>" (name includes its ": "), or null when absent.
const char* HeaderValue(const char* text, const char* name) {
  // Callers begin the name with "\r\n", so it matches only at the start of a line; the comparison
  // is case-sensitive.
  const char* found = std::strstr(text, name);
  return found ? found + std::strlen(name) : nullptr;
}

// "%31s" after the first occurrence of key at or after from.
bool ReadToken(const char* from, const char* key, std::string* token) {
  const char* found = std::strstr(from, key);
  if (!found) return false;
  char value[kShortTextLimit + 1];
  // Leading blanks are skipped and the token ends at the next white space; a longer one is cut at
  // 31 characters. Without a match the caller's string stays unchanged.
  if (std::sscanf(found + std::strlen(key), "%31s", value) != 1) return false;
  *token = value;
  return true;
}

// ParsePtzStatus stores the index of the matching name as the status, so the order here must
// follow the ePtzStatus values.
const char* const kPtzStatusNames[] = {
    "ePtzStatus_Unknown", "ePtzStatus_Init",          "ePtzStatus_NoSupport", "ePtzStatus_Reposition",
    "ePtzStatus_Still",   "ePtzStatus_Moving",        "ePtzStatus_Moving_Preset", "ePtzStatus_Preset",
    "ePtzStatus_HScan",   "ePtzStatus_VScan"};

}  // namespace

void CBoard::SetSink(IBoardSink* sink) {
  // Since Raise calls the sink under the same lock, no other thread is still inside the old sink
  // once this returns.
  CCritSecLock hold(lock_);
  sink_ = sink;
}

void CBoard::Reset() {
  // Forgets what the device reported, but keeps the sink, the device id and the stream path. A
  // light mode of -1 stands for "not reported", because 0 is a mode that Message can store.
  CCritSecLock hold(lock_);
  rights_.clear();
  actionReceived_ = false;
  video_.present = false;
  audio_.present = false;
  description_.clear();
  deviceName_.clear();
  softwareMirror_ = 0;
  caps_ = 0;
  boardKind_ = 0;
  irSupported_ = 0;
  lightSupported_ = 0;
  streams_.clear();
  lightMode_ = -1;
  hmirror_ = vmirror_ = 0;
  fps_ = 0;
  color_ = Color{};
  irAutomode_ = irOpen_ = 0;
  speed_ = PtzSpeed{};
  ptz_ = PtzState{};
  presetSupport_ = 0;
  presets_.clear();
  presetText_.clear();
  talkState_ = 0;
  motionTick_ = 0;
}

int CBoard::Raise(int code) {
  // The section can be entered again by its owner, so the parsers may call this while holding the
  // lock. Without a sink the result is -1.
  CCritSecLock hold(lock_);
  return sink_ ? sink_->OnBoardEvent(code) : -1;
}

int CBoard::RaiseEvent(int code) { return Raise(code); }

int CBoard::Response(const char* request, const char* reply) {
  if (!request || !reply) return -1;
  CCritSecLock hold(lock_);
  switch (RtspMethodOf(request)) {
    case kRtspOptions:
      ParseOptions(reply);
      return 0;
    case kRtspDescribe:
      ParseDescription(reply);
      return 0;
    case kRtspSetup:
    case kRtspPlay:
      return 0;
    case kRtspGetParameter: {
      // The blank line ends the headers; its four characters are skipped so that Message gets the
      // body alone.
      const char* body = std::strstr(reply, "\r\n\r\n");
      if (!std::strstr(reply, "200 OK\r\n") || !body) return -1;
      return Message(body + 4);
    }
    case kRtspSetParameter:
      return ParseSetParameterReply(reply);
    default:
      return -1;
  }
}

void CBoard::ParseOptions(const char* reply) {
  // Goes out before the headers are read, so a sink that asks for the capabilities during this
  // event still gets the earlier ones.
  Raise(4);
  if (const char* caps = HeaderValue(reply, "\r\nDevCaps: ")) {
    const std::string words = RestOfLine(caps, 4096);
    // A DevCaps header replaces the whole set; without one the flags stay as they were.
    caps_ = 0;
    static const struct {
      const char* word;
      int flag;
    } kCaps[] = {{"VideoColor,", kCapsVideoColor},
                 {"MultipleLiveStream,", kCapsMultipleLiveStream},
                 {"IRLed,", kCapsIRLed},
                 {"LightMode,", kCapsLightMode},
                 {"HardwareOsd,", kCapsHardwareOsd}};
    for (const auto& entry : kCaps)
      if (words.find(entry.word) != std::string::npos) caps_ |= entry.flag;
    if (caps_ & kCapsIRLed) irSupported_ = 1;
    if (caps_ & kCapsLightMode) lightSupported_ = 1;
  }
  if (const char* board = HeaderValue(reply, "\r\nBoard: ")) {
    const std::string kind = RestOfLine(board, 64);
    if (kind == "HIS3512") {
      boardKind_ = 2;
    } else if (kind == "MIPS") {
      boardKind_ = 3;
    } else {
      // The kind keeps its former value here, which is 0 after Reset; a reply without the header
      // gives 1 instead.
      TK_LOG(kLogFailure, "unknown board");
    }
  } else {
    boardKind_ = 1;
  }
}

void CBoard::ParseDescription(const char* reply) {
  description_ = reply;
  // The track parsers see only the first 2047 characters of the reply, headers included; the
  // searches further down use all of it.
  const std::string sdp = description_.substr(0, kSdpLimit);
  // Cleared for each description and set again when a line states the size; it decides whether
  // TakePictureSize may replace the size later.
  sizeStated_ = false;
  ParseAudioTrack(sdp.c_str());
  ParseVideoTrack(sdp.c_str());
  // ParseVideoTrack starts from 352 x 288, so a zero can only come from the description itself.
  if (video_.width == 0 || video_.height == 0) {
    video_.width = 320;
    video_.height = 240;
  }
  // Comes last and therefore wins over "a=framesize:". The line "a=videosize:640-480" gives 640 x
  // 480; both numbers must be readable.
  if (const char* size = std::strstr(reply, "a=videosize:")) {
    int width = 0, height = 0;
    if (std::sscanf(size + 12, "%d-%d", &width, &height) == 2) {
      video_.width = width;
      video_.height = height;
      sizeStated_ = true;
    }
  }
  if (const char* id = HeaderValue(reply, "\r\nDevId: ")) deviceId_ = RestOfLine(id, kDeviceIdLimit);
  if (const char* mirror = HeaderValue(reply, "\r\nSoftwareMirror: ")) softwareMirror_ = ReadDecimalPrefix(mirror, nullptr);
  if (const char* name = HeaderValue(reply, "\r\nDevName: ")) {
    // The header's value ends with its line; the name stays UTF-8 as every text of the suite.
    std::string decoded = DecodeBase64(RestOfLine(name, 65536).c_str());
    // A name over the limit is dropped whole, not cut.
    deviceName_ = decoded.size() <= kDeviceNameLimit ? decoded : std::string();
    TK_LOG(kLogTrace, "devname=[%s]", deviceName_.c_str());
  }
}

void CBoard::ParseAudioTrack(const char* sdp) {
  // The track counts as absent until the last line of the method, so every early return leaves it
  // unusable to callers that check the flag.
  audio_.present = false;
  const char* media = std::strstr(sdp, "m=audio");
  int payloadType = 0;
  // Port and transport are skipped: "m=audio 0 RTP/AVP 97" gives 97.
  if (!media || std::sscanf(media, "m=audio %*d %*s %d", &payloadType) != 1) return;
  audio_.payloadType = payloadType;
  audio_.codec = "PCMU";
  if (const char* map = std::strstr(media, "a=rtpmap:")) {
    // In "a=rtpmap:97 AMR/8000" the digits and the blank are stepped over to reach "AMR/"; any
    // other name leaves PCMU.
    const char* name = map + 9;
    while (*name >= '0' && *name <= '9') ++name;
    while (*name == ' ') ++name;
    if (std::strncmp(name, "AMR/", 4) == 0) audio_.codec = "AMR";
  }
  // Only octet-aligned AMR is supported, so the track stays absent.
  if (payloadType == 97 && std::strstr(media, "octet-align=0")) {
    TK_LOG(kLogFailure, "invalid amr fmt,only support octet-align=1");
    return;
  }
  audio_.control.clear();
  ReadToken(media, "a=control:", &audio_.control);
  audio_.present = true;
}

void CBoard::ParseVideoTrack(const char* sdp) {
  video_.present = false;
  // Defaults are set before the track is looked for, so size and rates have values even when the
  // description has no video.
  video_.frameRate = 25;
  video_.width = 352;
  video_.height = 288;
  video_.clockRate = 90000;
  const char* media = std::strstr(sdp, "m=video");
  int payloadType = 0;
  if (!media || std::sscanf(media, "m=video %*d %*s %d", &payloadType) != 1) return;
  video_.payloadType = payloadType;
  video_.encoding = kVideoUnknown;
  video_.codec.clear();
  video_.parameterSets.clear();
  // RTP assigns payload type 26 to JPEG, so such a track needs no rtpmap line.
  if (payloadType == 26) {
    video_.codec = "JPEG";
    video_.encoding = kVideoJpeg;
  }
  // Parameter sets mark the track as H.264 whatever its payload type.
  if (const char* sets = std::strstr(media, "sprop-parameter-sets=")) {
    video_.parameterSets = RestOfLine(sets + 21, kSdpLimit);
    video_.encoding = kVideoH264;
  }
  int number = 0;
  if (const char* rate = std::strstr(media, "a=framerate:"))
    if (std::sscanf(rate, "a=framerate:%d", &number) == 1) video_.frameRate = number;
  if (const char* size = std::strstr(media, "a=framesize:")) {
    int width = 0, height = 0;
    // "a=framesize:96 640-480" gives payload type 96 and 640 x 480; unless all three numbers are
    // read, nothing is taken over.
    if (std::sscanf(size, "a=framesize:%d %d-%d", &number, &width, &height) == 3) {
      video_.payloadType = number;
      video_.width = width;
      video_.height = height;
      sizeStated_ = true;
    }
  }
  if (const char* map = std::strstr(media, "a=rtpmap:")) {
    char codec[kShortTextLimit + 1] = {};
    int clock = 0;
    // "a=rtpmap:96 H264/90000" reads three values. With only two the clock rate stays at its
    // default of 90000.
    const int read = std::sscanf(map, "a=rtpmap:%d %31[^/\r\n]/%d", &number, codec, &clock);
    if (read >= 2) {
      video_.payloadType = number;
      video_.codec = codec;
      if (read == 3) video_.clockRate = clock;
    }
  }
  video_.control.clear();
  ReadToken(media, "a=control:", &video_.control);
  video_.present = true;
}

int CBoard::ParseSetParameterReply(const char* reply) {
  if (!std::strstr(reply, "200 OK\r\n") || !std::strstr(reply, "\r\n\r\n")) return -1;
  CParamList pairs;
  pairs.Parse(reply);
  const std::string command = pairs.GetText("cmd", "");
  // A refused "startspeak" puts the talk state back to 0; errors of other commands are passed
  // over. The reply itself was understood, so the result is 0 either way.
  if (pairs.GetInt("error", 0) != 0) {
    if (strcasecmp(command.c_str(), "startspeak") == 0) {
      TK_LOG(kLogFailure, "cmd=[%s],error_desc=[%s]", command.c_str(), pairs.GetText("error_desc", "").c_str());
      SetTalkState(0);
    }
    return 0;
  }
  if (strcasecmp(command.c_str(), "startspeak") == 0) SetTalkState(2);
  if (strcasecmp(command.c_str(), "stopspeak") == 0) SetTalkState(0);
  return 0;
}

void CBoard::SetTalkState(int state) {
  // Event 13 marks a change, so a repeated reply raises nothing.
  if (state == talkState_) return;
  talkState_ = state;
  Raise(13);
}

int CBoard::Message(const char* text) {
  if (!text) return -1;
  CCritSecLock hold(lock_);
  CParamList pairs;
  pairs.Parse(text);
  const std::string command = pairs.GetText("cmd", "");
  // A message that reports an error is logged and changes no state.
  if (pairs.GetInt("error", 0) != 0) {
    TK_LOG(kLogFailure, "cmd=[%s],error_desc=[%s]", command.c_str(), pairs.GetText("error_desc", "").c_str());
    return 0;
  }
  const char* cmd = command.c_str();
  // Command names match in any letter case.
  auto is = [cmd](const char* name) { return strcasecmp(cmd, name) == 0; };
  if (is("motiondetect")) {
    motionTick_ = GetTickCount();
    Raise(12);
  } else if (is("lightmode")) {
    lightMode_ = pairs.GetInt("mode", 0);
    Raise(8);
  } else if (is("action")) {
    // Each "action" message replaces the full list of rights, which HasRight searches later.
    rights_.clear();
    for (int32_t i = 0; i < pairs.GetCount(); ++i) {
      std::string key, value;
      pairs.GetAt(i, &key, &value);
      rights_.emplace_back(std::move(key), std::move(value));
    }
    actionReceived_ = true;
    Raise(5);
  } else if (is("videomirror")) {
    hmirror_ = pairs.GetInt("hmirror", 0);
    vmirror_ = pairs.GetInt("vmirror", 0);
    Raise(10);
  } else if (is("videomask")) {
    Raise(18);
  } else if (is("fps")) {
    const int fps = pairs.GetInt("fps", 0);
    // Raised only when the rate differs, unlike the other events of this method.
    if (fps != fps_) {
      fps_ = fps;
      Raise(16);
    }
  } else if (is("ptzspeed")) {
    speed_.speed = pairs.GetInt("ptzspeed", 0);
    speed_.maximum = pairs.GetInt("maxspeed", 0);
    speed_.minimum = pairs.GetInt("minspeed", 0);
    speed_.initial = pairs.GetInt("defspeed", 0);
    // A missing or zero maximum means no usable range was given, so 1 to 5 with an initial 3 takes
    // its place; the reported speed is kept.
    if (speed_.maximum == 0) {
      speed_.maximum = 5;
      speed_.minimum = 1;
      speed_.initial = 3;
    }
    Raise(17);
  } else if (is("videosize")) {
    video_.width = pairs.GetInt("width", 0);
    video_.height = pairs.GetInt("height", 0);
    // From now on the size of a decoded picture no longer replaces this one.
    sizeStated_ = true;
    TK_LOG(kLogNotice, "CBoard szVideo=CSize(%d,%d)", video_.width, video_.height);
    Raise(11);
  } else if (is("videocolor")) {
    color_.brightness = pairs.GetInt("brightness", 0);
    color_.contrast = pairs.GetInt("contrast", 0);
    color_.hue = pairs.GetInt("hue", 0);
    color_.saturation = pairs.GetInt("saturation", 0);
    Raise(15);
  } else if (is("irled")) {
    irAutomode_ = pairs.GetInt("automode", 0);
    irOpen_ = pairs.GetInt("open", 0);
    Raise(19);
  } else if (is("ptzpreset")) {
    ParsePtzPresets(pairs, text);
    Raise(21);
  } else if (is("ptzstatus")) {
    ParsePtzStatus(pairs);
    Raise(20);
  } else if (is("livestreaminfo")) {
    ParseStreams(pairs, text);
  } else if (is("startspeak") || is("startdisplayvideo")) {
  } else if (*cmd) {
    TK_LOG(kLogFailure, "todo:cmd=[%s]", cmd);
  }
  return 0;
}

void CBoard::ParsePtzPresets(const CParamList& pairs, const char* text) {
  presetSupport_ = pairs.GetInt("support", 0);
  // Old presets go even when the device reports no support, so the list matches the latest
  // message.
  presets_.clear();
  if (presetSupport_) {
    // A count beyond the pairs the text holds would only loop over absent keys.
    const int count = std::min({pairs.GetInt("presetcount", 0), kMostPresets, static_cast<int>(pairs.GetCount())});
    // Preset keys count from 1, as in "id_1" and "name_1", whereas stream keys count from 0. A
    // negative count skips the loop.
    for (int i = 1; i <= count; ++i) {
      char key[32];
      PtzPreset preset;
      std::snprintf(key, sizeof key, "id_%d", i);
      preset.id = pairs.GetInt(key, 0);
      std::snprintf(key, sizeof key, "name_%d", i);
      preset.name = pairs.GetText(key, "");
      std::snprintf(key, sizeof key, "x_%d", i);
      preset.x = pairs.GetInt(key, 0);
      std::snprintf(key, sizeof key, "y_%d", i);
      preset.y = pairs.GetInt(key, 0);
      presets_.push_back(std::move(preset));
    }
  }
  // The raw text is kept whether or not presets are supported, cut at 16384 characters.
  presetText_.assign(text, std::min(std::strlen(text), kPresetTextLimit));
  TK_LOG(kLogNotice, "m_preset_info=%s", presetText_.c_str());
}

void CBoard::ParsePtzStatus(const CParamList& pairs) {
  const std::string name = pairs.GetText("status", "");
  // Stays in place when none of the names matches.
  ptz_.status = ePtzStatus_Unknown;
  for (int i = 0; i < static_cast<int>(sizeof kPtzStatusNames / sizeof kPtzStatusNames[0]); ++i)
    if (strcasecmp(name.c_str(), kPtzStatusNames[i]) == 0) ptz_.status = i;
  ptz_.presetId = pairs.GetInt("presetId", 0);
  ptz_.reposition = pairs.GetInt("bHasRepositionForPreset", 0);
  ptz_.x = pairs.GetInt("x", 0);
  ptz_.y = pairs.GetInt("y", 0);
}

void CBoard::ParseStreams(const CParamList& pairs, const char* text) {
  streams_.clear();
  // The list has already been cleared, so a text without a blank line leaves no streams.
  if (!std::strstr(text, "\r\n\r\n")) {
    TK_LOG(kLogFailure, "fail find key");
    return;
  }
  // The number of pairs caps a count the text cannot back up: a "streamcount" of 1000 in a text of
  // 10 pairs gives at most 10 rounds.
  const int count = std::min({pairs.GetInt("streamcount", 0), kMostStreams, static_cast<int>(pairs.GetCount())});
  for (int i = 0; i < count; ++i) {
    char key[32];
    StreamEntry entry;
    std::snprintf(key, sizeof key, "stream%d_name", i);
    entry.name = pairs.GetText(key, "");
    std::snprintf(key, sizeof key, "stream%d_encoder", i);
    entry.encoder = pairs.GetText(key, "");
    std::snprintf(key, sizeof key, "stream%d_url", i);
    entry.url = pairs.GetText(key, "");
    streams_.push_back(std::move(entry));
  }
}

std::string CBoard::SelectStream(const std::string& currentPath) {
  CCritSecLock hold(lock_);
  // The current path is kept while the device still lists it; otherwise the first stream is
  // chosen, or an empty path when there is none.
  for (const StreamEntry& entry : streams_)
    if (entry.url == currentPath) return currentPath;
  if (streams_.empty()) {
    TK_LOG(kLogFailure, "no find stream");
    return std::string();
  }
  return streams_.front().url;
}

void CBoard::SetStreamPath(const std::string& path) {
  CCritSecLock hold(lock_);
  streamPath_ = path;
}

std::string CBoard::StreamPath() {
  CCritSecLock hold(lock_);
  return streamPath_;
}

bool CBoard::ActionReceived() {
  CCritSecLock hold(lock_);
  return actionReceived_;
}

int CBoard::HasRight(const char* name) {
  if (!name) return 0;
  CCritSecLock hold(lock_);
  // The first entry with the name decides, by the number its value starts with; an absent right is
  // 0.
  for (const auto& right : rights_)
    if (strcasecmp(right.first.c_str(), name) == 0) return ReadDecimalPrefix(right.second.c_str(), nullptr);
  return 0;
}

// Each getter copies its value under the lock, so the caller can use the result without holding
// it. Two separate calls may see different messages; values that belong together are therefore
// returned as one struct or pair.
#define TK_BOARD_GETTER(type, name, expression) \
  type CBoard::name() {                        \
    CCritSecLock hold(lock_);                  \
    return expression;                         \
  }

TK_BOARD_GETTER(int, TalkState, talkState_)
TK_BOARD_GETTER(VideoTrack, Video, video_)
TK_BOARD_GETTER(AudioTrack, Audio, audio_)
TK_BOARD_GETTER(std::string, DeviceName, deviceName_)
TK_BOARD_GETTER(std::string, DeviceId, deviceId_)
TK_BOARD_GETTER(std::string, Description, description_)
TK_BOARD_GETTER(int, SoftwareMirror, softwareMirror_)
TK_BOARD_GETTER(int, Caps, caps_)
TK_BOARD_GETTER(int, BoardKind, boardKind_)
TK_BOARD_GETTER(int, LightMode, lightMode_)
TK_BOARD_GETTER(int, FrameRate, fps_)
TK_BOARD_GETTER(CBoard::Color, VideoColor, color_)
TK_BOARD_GETTER(PtzSpeed, Speed, speed_)
TK_BOARD_GETTER(PtzState, Ptz, ptz_)
TK_BOARD_GETTER(int, PresetSupport, presetSupport_)
TK_BOARD_GETTER(std::vector<PtzPreset>, Presets, presets_)
TK_BOARD_GETTER(std::string, PresetText, presetText_)
TK_BOARD_GETTER(std::vector<StreamEntry>, Streams, streams_)
TK_BOARD_GETTER(uint32_t, MotionTick, motionTick_)

#undef TK_BOARD_GETTER

bool CBoard::TakePictureSize(int width, int height) {
  CCritSecLock hold(lock_);
  // A picture's own size counts only while the device has stated none. True means the stored size
  // changed, so repeating the same size returns false.
  if (sizeStated_ || width < 1 || height < 1 || (video_.width == width && video_.height == height)) return false;
  video_.width = width;
  video_.height = height;
  return true;
}

std::pair<int, int> CBoard::VideoSize() {
  CCritSecLock hold(lock_);
  return {video_.width, video_.height};
}

std::pair<int, int> CBoard::Mirror() {
  // Both values are read under one lock and so come from the same message.
  CCritSecLock hold(lock_);
  return {hmirror_, vmirror_};
}

std::pair<int, int> CBoard::IrLed() {
  CCritSecLock hold(lock_);
  return {irAutomode_, irOpen_};
}

}  // namespace tolvakit
