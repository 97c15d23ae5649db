/*
 * Starts each call on a thread of its own and keeps the thread's handle, so that WaitAll can later
 * wait for the calls to end.
 */
#include "dialog/BackgroundCalls.h"

#include <cstdio>

#include "thread/ThreadStart.h"

bool BackgroundCalls::Run(std::function<void()> call) {
  HANDLE thread = wvthread::StartThread("Reelnest call", std::move(call));
  if (!thread) return false;
  threads_.Keep(thread);
  return true;
}

bool BackgroundCalls::WaitAll(DWORD milliseconds) {
  if (threads_.WaitAll(milliseconds)) return true;
  std::fprintf(stderr, "Reelnest: a network call still runs after %lu ms; it is left to end on its own\n", milliseconds);
  return false;
}
