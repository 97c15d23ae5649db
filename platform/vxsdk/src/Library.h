#pragma once
#include <memory>
#include <vector>

#include "IdTable.h"
#include "VxObject.h"

namespace vxsdk {

// The library's state: how often it was initialised, and every live handle.
class Library {
 public:
  static Library& Instance();

  void Init();
  // The last Cleanup closes every login and playback.
  void Cleanup();
  bool Initialised() const;

  // The object's handle, or 0 when no handle is left; the object learns its handle first.
  VX_HANDLE Add(const std::shared_ptr<VxObject>& object);
  std::shared_ptr<VxObject> Find(VX_HANDLE handle) const { return objects_.Find(handle); }
  template <class T>
  std::shared_ptr<T> FindAs(VX_HANDLE handle) const {
    return std::dynamic_pointer_cast<T>(objects_.Find(handle));
  }
  // Takes the handle out and closes its object; false when it named nothing.
  bool Close(VX_HANDLE handle);

 private:
  mutable std::mutex mutex_;
  int initCount_ = 0;
  wv::IdTable<VxObject> objects_;
};

}  // namespace vxsdk
