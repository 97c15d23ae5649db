#pragma once
// A camera as it describes itself: the headers of its OPTIONS and DESCRIBE replies, the tracks
// of its SDP, its settings and states carried as "cmd=" texts, the account's rights, its
// streams and PTZ presets. Every change worth reporting raises an event (an eWndMsg code)
// through the board's sink. All operations run under one lock that is re-entrant on its own
// thread, the sink's call included, so a sink may read the board back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CritSec.h"

namespace tolvakit {

class IBoardSink {
 public:
  virtual int OnBoardEvent(int code) = 0;

 protected:
  ~IBoardSink() = default;
};

enum ePtzStatus {
  ePtzStatus_Unknown = 0,
  ePtzStatus_Init = 1,
  ePtzStatus_NoSupport = 2,
  ePtzStatus_Reposition = 3,
  ePtzStatus_Still = 4,
  ePtzStatus_Moving = 5,
  ePtzStatus_Moving_Preset = 6,
  ePtzStatus_Preset = 7,
  ePtzStatus_HScan = 8,
  ePtzStatus_VScan = 9,
};

enum VideoEncoding { kVideoUnknown = 0, kVideoJpeg = 1, kVideoH264 = 2 };

struct VideoTrack {
  bool present = false;
  int payloadType = 0;
  std::string codec;         // at most 31 characters
  int clockRate = 0;
  int frameRate = 0;
  int width = 0;
  int height = 0;
  std::string control;       // at most 31 characters
  std::string parameterSets;  // at most 2047 characters
  int encoding = kVideoUnknown;
};

struct AudioTrack {
  bool present = false;
  int payloadType = 0;
  std::string control;  // at most 31 characters
  std::string codec;    // "PCMU" or "AMR"
};

struct StreamEntry {
  std::string name;
  std::string encoder;
  std::string url;
};

struct PtzPreset {
  int id = 0;
  std::string name;
  int x = 0;
  int y = 0;
};

struct PtzState {
  int status = ePtzStatus_Init;
  int presetId = 0;
  int reposition = 0;
  int x = 0;
  int y = 0;
};

struct PtzSpeed {
  int speed = 0;
  int maximum = 0;
  int minimum = 0;
  int initial = 0;
};

// Capability flags of the OPTIONS reply's "DevCaps:" header.
enum DeviceCaps {
  kCapsVideoColor = 1,
  kCapsMultipleLiveStream = 2,
  kCapsIRLed = 4,
  kCapsLightMode = 8,
  kCapsHardwareOsd = 16,
};

class CBoard {
 public:
  // Presets and streams read from one message: never more than this many, whatever the message
  // claims.
  static constexpr int kMostPresets = 256;
  static constexpr int kMostStreams = 64;

  CBoard() { Reset(); }
  CBoard(const CBoard&) = delete;
  CBoard& operator=(const CBoard&) = delete;

  void SetSink(IBoardSink* sink);
  // Back to the start values, keeping the device id, the stream path, the sink and the tracks'
  // details (only their present flags are cleared).
  void Reset();
  // A request and the reply matched to it: 0, or -1 when the pair is not parsed.
  int Response(const char* request, const char* reply);
  // A text of "cmd=" lines: a reply body or a message the camera sent by itself.
  int Message(const char* text);
  // Raises an event the board does not parse itself (a failed connection attempt).
  int RaiseEvent(int code);
  // The size of the pictures as they arrive. Taken as the video size only while the camera has
  // not stated one (the description's "a=framesize:" or "a=videosize:" is optional, and a
  // "cmd=videosize" text may come later): true when it changed the size.
  bool TakePictureSize(int width, int height);

  // The current path when a stream has it as url, else the first stream's url, else "".
  std::string SelectStream(const std::string& currentPath);
  void SetStreamPath(const std::string& path);
  std::string StreamPath();

  bool ActionReceived();
  // The right's value read as a decimal number; 0 when the action reply lacks it.
  int HasRight(const char* name);
  int TalkState();
  VideoTrack Video();
  AudioTrack Audio();
  std::pair<int, int> VideoSize();
  std::string DeviceName();
  std::string DeviceId();
  std::string Description();
  int SoftwareMirror();
  int Caps();
  int BoardKind();
  int LightMode();
  std::pair<int, int> Mirror();
  int FrameRate();
  struct Color {
    int brightness, contrast, hue, saturation;
  };
  Color VideoColor();
  std::pair<int, int> IrLed();  // automode, open
  PtzSpeed Speed();
  PtzState Ptz();
  int PresetSupport();
  std::vector<PtzPreset> Presets();
  std::string PresetText();
  std::vector<StreamEntry> Streams();
  uint32_t MotionTick();

 private:
  int Raise(int code);
  void ParseOptions(const char* reply);
  void ParseDescription(const char* reply);
  void ParseAudioTrack(const char* sdp);
  void ParseVideoTrack(const char* sdp);
  int ParseSetParameterReply(const char* reply);
  void ParsePtzPresets(const class CParamList& pairs, const char* text);
  void ParsePtzStatus(const class CParamList& pairs);
  void ParseStreams(const class CParamList& pairs, const char* text);
  void SetTalkState(int state);

  CCritSec lock_;
  IBoardSink* sink_ = nullptr;
  std::vector<std::pair<std::string, std::string>> rights_;
  bool actionReceived_ = false;
  VideoTrack video_;
  bool sizeStated_ = false;  // the camera said the video size
  AudioTrack audio_;
  std::string description_;
  std::string deviceName_;
  std::string deviceId_;
  int softwareMirror_ = 0;
  int caps_ = 0;
  int boardKind_ = 0;
  int irSupported_ = 0;
  int lightSupported_ = 0;
  std::vector<StreamEntry> streams_;
  std::string streamPath_;
  int lightMode_ = -1;
  int hmirror_ = 0;
  int vmirror_ = 0;
  int fps_ = 0;
  Color color_{};
  int irAutomode_ = 0;
  int irOpen_ = 0;
  PtzSpeed speed_;
  PtzState ptz_;
  int presetSupport_ = 0;
  std::vector<PtzPreset> presets_;
  std::string presetText_;
  int talkState_ = 0;
  uint32_t motionTick_ = 0;
};

}  // namespace tolvakit
