/*
 * Counts initialisations and keeps the table of live handles; a Cleanup that leaves the count at
 * zero closes each object still in that table.
 */
#include "Library.h"

namespace vxsdk {

Library& Library::Instance() {
  // Never destroyed: threads of open handles may outlive static destruction at process exit.
  static Library* library = new Library;
  return *library;
}

void Library::Init() {
  std::lock_guard<std::mutex> hold(mutex_);
  ++initCount_;
}

void Library::Cleanup() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (initCount_ > 0) --initCount_;
    if (initCount_ > 0) return;
  }
  // Runs after mutex_ is released, because closing can wait for a thread whose callback might
  // itself ask for Initialised.
  for (const std::shared_ptr<VxObject>& object : objects_.Snapshot()) Close(object->Handle());
}

bool Library::Initialised() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return initCount_ > 0;
}

VX_HANDLE Library::Add(const std::shared_ptr<VxObject>& object) {
  return objects_.Add([&object](uint32_t id) {
    object->SetHandle(id);
    return object;
  });
}

bool Library::Close(VX_HANDLE handle) {
  std::shared_ptr<VxObject> object = objects_.Remove(handle);
  if (!object) return false;
  object->Close();
  return true;
}

}  // namespace vxsdk
