/*
 * Loads the module once the fake camera listens, and drops it in TearDown, before the callback log
 * and the camera are destroyed.
 */
#include "LRoadFixture.h"

void LRoad::SetUp() {
  ASSERT_TRUE(camera_.Listening());
  program_ = std::make_unique<ModuleProgram>('L', dir_.Path(), 10);
  ASSERT_TRUE(program_->Loaded());
}

void LRoad::TearDown() { program_.reset(); }

LoginHandle LRoad::LogIn(const char* user, const char* password) {
  return program_->LogIn(camera_.Port(), user, password);
}

LoginHandle LRoad::StartLive(HWND window, unsigned channel) {
  return program_->StartLive(camera_.Port(), window, channel, log_);
}
