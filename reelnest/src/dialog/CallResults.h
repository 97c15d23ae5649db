#pragma once
// Results of the dialog's background calls, posted to it in messages that own them.
#include <windows.h>

#include <cstdint>
#include <memory>

struct LoginResult {
  uint32_t ticket;
  uint32_t handle;
  int result;
};

struct OpenResult {
  int window;
  uint32_t ticket;
  uint32_t handle;
  int result;
};

// Posts a call's result to the dialog, or undoes what the call did when no dialog takes it.
template <class Result, class Undo>
void PostResult(HWND dialog, UINT message, std::unique_ptr<Result> result, Undo undo) {
  if (::PostMessageW(dialog, message, 0, reinterpret_cast<LPARAM>(result.get()))) {
    result.release();
    return;
  }
  undo(*result);
}
