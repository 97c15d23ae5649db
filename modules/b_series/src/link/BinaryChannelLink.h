#pragma once
#include "CameraLink.h"
#include "StreamAssembly.h"

namespace bseries {

// The B-series transport: a binary command channel ("MO_O") on the second connection, on which
// the module logs in and which carries replies, keepalives, sound switches and alarms, and the
// video channel ("MO_V") with JPEG pictures and sound.
class CBinaryChannelLink : public CHttpCameraLink, private VideoPacketSink, private CommandPacketSink {
 public:
  CBinaryChannelLink();
  ~CBinaryChannelLink() override;

  // Start: 1 both channels up; -1 no host or port 0; -10 not a B-series device; else the
  // failing step: -3 connect failed, -4 not reachable or no socket, -5 send failed, -6 no reply
  // in 5 s, -7 refused at login step 1 or 3, -8 credentials refused.
  int SendKeepAlive() override;
  int SetListen(bool on) override;
  int SetTalk(bool on) override;

 private:
  void ResetTransport() override;
  int Connect() override;
  int Reconnect() override;
  void SendStopNotice() override;
  void ClearVideo() override { video_.Clear(); }
  bool AppendVideo(const uint8_t* data, size_t length) override { return video_.Append(data, length); }
  void ParseVideo() override { video_.Parse(*this); }
  size_t VideoBuffered() const override { return video_.Buffered(); }
  void OnSecondBytes(const uint8_t* data, size_t length) override;

  int ConnectCommand();
  int ConnectVideo();
  int WaitReply(unsigned waitMs);
  int Switch(uint16_t onOp, uint16_t offOp, bool on);
  bool SendOnCommand(const std::vector<uint8_t>& packet);

  void OnPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) override;
  void OnAudio(const uint8_t* data, const AudioInfo& info) override;
  void OnReply(uint16_t op, uint16_t status, uint32_t ticket) override;
  void OnAlarm(uint8_t kind) override;

  HANDLE replyEvent_;
  std::atomic<uint16_t> replyStatus_{0};
  std::atomic<uint32_t> ticket_{0};

  DWORD framePacingMs_ = 35;
  ULONGLONG lastPacketTick_ = 0;

  // Alarms are debounced per link, so one camera's alarm never hides another's.
  bool alarmSeen_ = false;
  uint32_t lastAlarmSecond_ = 0;

  VideoAssembler video_;
  CommandAssembler command_;
};

}  // namespace bseries
