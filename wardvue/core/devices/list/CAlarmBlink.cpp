/*
 * Keeps one entry per channel and moves all of them on with the host's one-second tick.
 * OnDeviceAlarm fills an entry and starts the ticks with the first alarm; Tick lights and clears
 * the row indicator until the siren length is reached, then EndEntry leaves it lit. The host is
 * asked for the row on every tick, as rows may move while an alarm runs. After Stop nothing is
 * marked again.
 */
#include "devices/list/CAlarmBlink.h"

#include <mmsystem.h>

#include <cstring>

#include "mfc/core/TextEdge.h"
#include "seams/SoundSeam.h"
#include "settings/SystemSettings.h"

CAlarmBlink::CAlarmBlink(IAlarmBlinkHost& host) : host_(host) { std::memset(table_, 0, sizeof table_); }

bool CAlarmBlink::OnDeviceAlarm(bool playSiren, CVideoPane* window, int channel) {
  if (channel < 0 || channel >= kChannels || !window || stopping_) return false;
  PlaySiren(playSiren);
  AlarmBlinkEntry& entry = table_[channel];
  // An alarm on a channel that blinks already starts its count again.
  entry.seconds = 0;
  entry.window = window;
  // A repeated alarm without siren keeps the earlier request, so the entry still stops the siren
  // when it ends.
  entry.sirenAsked = playSiren ? 1 : entry.sirenAsked;
  entry.active = 1;
  if (!ticking_) {
    ticking_ = true;
    host_.StartTicks();
  }
  return true;
}

void CAlarmBlink::PlaySiren(bool play) {
  if (!play || siren_) return;
  siren_ = true;
  const char* file = g_settings.wav_file;
  if (*file && GetFileAttributesW(AfxWide(file).c_str()) != INVALID_FILE_ATTRIBUTES)
    seams::PlayClientSound(file, 0, SND_FILENAME | SND_LOOP | SND_ASYNC);
  else
    seams::PlayClientSound(nullptr, kSirenResource, SND_RESOURCE | SND_LOOP | SND_NODEFAULT | SND_ASYNC);
}

void CAlarmBlink::StopSiren() {
  if (siren_) seams::PlayClientSound(nullptr, 0, 0);
  siren_ = false;
}

void CAlarmBlink::EndEntry(AlarmBlinkEntry& entry, int row) {
  host_.SetAlarming(entry.window, 0);
  entry.active = 0;
  host_.SetIndicator(row, kAlarmLight);
  if (entry.sirenAsked) StopSiren();
  entry.sirenAsked = 0;
}

void CAlarmBlink::Tick() {
  if (stopping_) return;
  const int sirenSeconds = host_.SirenSeconds();
  for (AlarmBlinkEntry& entry : table_) {
    if (!entry.active) continue;
    int row = -1;
    if (!host_.RowOfWindow(entry.window, &row)) {
      // The device was stopped or deleted meanwhile: no row is touched.
      entry.active = 0;
      if (entry.sirenAsked) StopSiren();
      entry.sirenAsked = 0;
      continue;
    }
    host_.SetAlarming(entry.window, 1);
    host_.SetIndicator(row, entry.seconds % 2 ? kAlarmLight : kNoImage);
    // With a length of 5 the ticks show off, on, off, on, off, and the fifth ends the entry with
    // the light on.
    if (++entry.seconds >= sirenSeconds) EndEntry(entry, row);
  }
}

void CAlarmBlink::ClearEntry(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  table_[channel].active = 0;
  table_[channel].sirenAsked = 0;
}

void CAlarmBlink::Stop() {
  stopping_ = true;
  StopSiren();
}
