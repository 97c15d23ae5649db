#pragma once
// The alarm indicator of the device list: an alarm marks its device's row and window, blinks the
// row's indicator once a second for the siren length ("sch_alaSndLen" seconds), then leaves the
// indicator lit until the operator opens the alarm log. The siren is one for all alarms: the
// first alarm that asks for it starts it, and it stops when an alarm that asked for it ends, on
// a click on the indicator, on stop all and when the list closes. An alarm that does not ask
// for the siren neither starts nor stops it.
//
// Everything runs on the UI thread: the list's one-second timer calls Tick, so the grid is
// only touched by the thread that owns it.
#include <windows.h>

class CVideoPane;

struct AlarmBlinkEntry {
  BYTE active;
  LONG seconds;
  CVideoPane* window;
  BYTE sirenAsked;  // the alarm asked for the siren
};

class IAlarmBlinkHost {
 public:
  // The grid row of the device the window shows; false when the window shows no listed device.
  virtual bool RowOfWindow(CVideoPane* window, int* row) = 0;
  virtual void SetAlarming(CVideoPane* window, int alarming) = 0;
  // Image of the indicator column: 4 the alarm light, 0 empty.
  virtual void SetIndicator(int row, int image) = 0;
  virtual int SirenSeconds() = 0;
  // The one-second ticks: started by the first alarm, stopped with the list.
  virtual void StartTicks() = 0;

 protected:
  ~IAlarmBlinkHost() = default;
};

class CAlarmBlink {
 public:
  enum : int { kChannels = 64, kAlarmLight = 4, kNoImage = 0, kSirenResource = 222 };

  explicit CAlarmBlink(IAlarmBlinkHost& host);

  // An alarm of the window on its channel; false when ignored (no channel, or stopping).
  bool OnDeviceAlarm(bool playSiren, CVideoPane* window, int channel);
  // Starts the siren unless it runs; without play nothing changes.
  void PlaySiren(bool play);
  // Sound off and the siren flag cleared.
  void StopSiren();
  bool SirenOn() const { return siren_; }
  // One round over the entries: each active entry blinks or ends.
  void Tick();
  // The entry of a channel goes inactive (its alarm log was opened).
  void ClearEntry(int channel);
  // The list closes: nothing more is marked; the siren stops.
  void Stop();
  const AlarmBlinkEntry& Entry(int channel) const { return table_[channel]; }

 private:
  void EndEntry(AlarmBlinkEntry& entry, int row);

  IAlarmBlinkHost& host_;
  AlarmBlinkEntry table_[kChannels];
  bool siren_ = false;
  bool stopping_ = false;
  bool ticking_ = false;
};
