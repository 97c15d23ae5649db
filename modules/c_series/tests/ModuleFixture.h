#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RtspCameraModule.h"
#include "StubCamera.h"

// What the module's callbacks delivered: events and alarms with their channel values.
class CBlockLog {
 public:
  static void __stdcall OnEvent(char letter, void* block, void* user);
  static void __stdcall OnAlarm(char letter, void* block, void* user);
  std::vector<int> Events() const;
  size_t CountOf(int code) const;
  size_t Alarms() const;
  bool WaitForEvent(int code, size_t count = 1) const;
  bool WaitForAlarms(size_t count) const;

 private:
  mutable std::mutex mutex_;
  std::vector<int> events_;
  std::vector<int> alarmTypes_;
};

// Plays a camera's stream: JPEG frames at a rate on a thread of its own, into a stub camera.
class FrameFeeder {
 public:
  FrameFeeder(StubCamera* camera, std::string frame, int framesPerSecond);
  ~FrameFeeder();
  int Sent() const { return sent_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::thread thread_;
};

bool Eventually(const std::function<bool()>& condition, int seconds = 30);
