#pragma once
#include "CallbackSlot.h"
#include "VxSdk.h"

namespace vxsdk {

// What a handle names: a device login or a file playback. Both report events.
class VxObject {
 public:
  virtual ~VxObject() = default;
  VxObject() = default;
  VxObject(const VxObject&) = delete;
  VxObject& operator=(const VxObject&) = delete;

  // Ends the object's threads; after it returns nothing is drawn or called back any more
  // (unless it runs on one of those threads, which then ends when its callback returns).
  virtual void Close() = 0;

  VX_HANDLE Handle() const { return handle_; }
  void SetHandle(VX_HANDLE handle) { handle_ = handle; }

  CallbackSlot<VX_EventCallBack>& EventSlot() { return event_; }

 protected:
  // Calls the event callback on the calling thread (one of the object's own).
  void FireEvent(int code) {
    const auto registration = event_.Get();
    if (registration.function)
      registration.function(registration.channel, code, nullptr, static_cast<int>(handle_), registration.user);
  }

 private:
  VX_HANDLE handle_ = 0;
  CallbackSlot<VX_EventCallBack> event_;
};

}  // namespace vxsdk
