#pragma once
// Per channel: which alarm kinds are being handled and when the latched alarm came. Written by
// the alarm worker (latch, time) and the UI thread (reset), always under one lock.
#include <windows.h>

#include <cstdint>

struct ChannelStatus {
  enum : uint16_t { kMotion = 1, kInput = 2 };
  uint16_t latched;      // bit 0 motion, bit 1 external input
  SYSTEMTIME alarmTime;  // local time of the latched alarm
};

constexpr int kChannelStatusCount = 64;

// Channels outside 0..63 are ignored (clear, latch) or read as empty.
void ClearChannelStatus(int channel);
void ClearAllChannelStatus();
ChannelStatus GetChannelStatus(int channel);
// Notes the alarm time; false (nothing changed) when the bit is already latched.
bool BeginChannelAlarm(int channel, uint16_t bit, const SYSTEMTIME& now);
void LatchChannelAlarm(int channel, uint16_t bit);
