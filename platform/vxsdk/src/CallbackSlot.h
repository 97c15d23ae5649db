#pragma once
#include <mutex>

namespace vxsdk {

// A registered callback with its channel and user values: set and read as one, so a callback
// never meets another registration's user value.
template <class Function>
class CallbackSlot {
 public:
  struct Registration {
    Function function = nullptr;
    unsigned channel = 0;
    void* user = nullptr;
  };

  void Set(unsigned channel, Function function, void* user) {
    std::lock_guard<std::mutex> hold(mutex_);
    registration_ = Registration{function, channel, user};
  }
  Registration Get() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return registration_;
  }

 private:
  mutable std::mutex mutex_;
  Registration registration_;
};

}  // namespace vxsdk
