/*
 * Ties the fake camera, the temporary folder and the callback log to one ModuleProgram per test,
 * and hands logins and window checks on to ModuleProgram and module_checks. SetUp must succeed
 * before any login, since program_ is null until then.
 */
#include "LiveRoadFixture.h"

#include "ModuleChecks.h"

using testing_support::WaitUntil;

LiveRoad::LiveRoad(unsigned clockDivisor) : clockDivisor_(clockDivisor) {}

void LiveRoad::SetUp() {
  ASSERT_TRUE(camera_.Listening());
  program_ = std::make_unique<ModuleProgram>('B', dir_.Path(), clockDivisor_);
  ASSERT_TRUE(program_->Loaded());
}

// Runs even when SetUp stopped early, where resetting a null pointer does nothing. Otherwise the
// old current directory comes back while dir_ still exists.
void LiveRoad::TearDown() { program_.reset(); }

LoginHandle LiveRoad::LogIn(fakes::FakeBCamera& camera, const char* user, const char* password) {
  return program_->LogIn(camera.Port(), user, password);
}

LoginHandle LiveRoad::StartLive(fakes::FakeBCamera& camera, HWND window, unsigned channel) {
  return program_->StartLive(camera.Port(), window, channel, log_);
}

uint32_t LiveRoad::MiddleColour(HWND window) { return module_checks::MiddleColour(window); }

bool LiveRoad::LooksLike(uint32_t rgb, uint32_t expected) { return module_checks::LooksLike(rgb, expected); }

bool LiveRoad::WaitForColour(HWND window, uint32_t expected, int milliseconds) {
  return module_checks::WaitForColour(window, expected, milliseconds);
}

int LiveRoad::ModuleThreads() { return module_checks::ModuleThreads("B_QivSDK.dll"); }
