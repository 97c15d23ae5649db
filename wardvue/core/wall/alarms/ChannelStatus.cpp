/*
 * Keeps the latched alarm bits and the last alarm time of each channel in one table behind a
 * mutex. An alarm first passes BeginChannelAlarm and is latched by LatchChannelAlarm afterwards.
 * Each call locks for itself, so until the latch is set a further alarm of that kind passes too.
 */
#include "wall/alarms/ChannelStatus.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex g_statusLock;
ChannelStatus g_channelStatus[kChannelStatusCount];

bool Valid(int channel) { return channel >= 0 && channel < kChannelStatusCount; }

}  // namespace

void ClearChannelStatus(int channel) {
  if (!Valid(channel)) return;
  std::lock_guard<std::mutex> hold(g_statusLock);
  std::memset(&g_channelStatus[channel], 0, sizeof(ChannelStatus));
}

void ClearAllChannelStatus() {
  std::lock_guard<std::mutex> hold(g_statusLock);
  std::memset(g_channelStatus, 0, sizeof g_channelStatus);
}

ChannelStatus GetChannelStatus(int channel) {
  ChannelStatus status = {};
  if (!Valid(channel)) return status;
  std::lock_guard<std::mutex> hold(g_statusLock);
  return g_channelStatus[channel];
}

bool BeginChannelAlarm(int channel, uint16_t bit, const SYSTEMTIME& now) {
  if (!Valid(channel)) return false;
  std::lock_guard<std::mutex> hold(g_statusLock);
  if (g_channelStatus[channel].latched & bit) return false;
  // The channel has one time for both kinds, so an input alarm replaces the time of a latched
  // motion alarm.
  g_channelStatus[channel].alarmTime = now;
  return true;
}

void LatchChannelAlarm(int channel, uint16_t bit) {
  if (!Valid(channel)) return;
  std::lock_guard<std::mutex> hold(g_statusLock);
  g_channelStatus[channel].latched |= bit;
}
