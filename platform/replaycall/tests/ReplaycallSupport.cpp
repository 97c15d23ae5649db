/*
 * Records what the library's callbacks deliver, under the log's lock, and wakes the tests waiting
 * for it; it also reads the call journal as a string.
 */
#include "ReplaycallSupport.h"

int __stdcall CallbackLog::OnList(uint32_t, const void* entries, uint32_t length, void* user) {
  auto* log = static_cast<CallbackLog*>(user);
  {
    std::lock_guard<std::mutex> hold(log->lock_);
    log->lists.emplace_back(static_cast<const char*>(entries), length);
  }
  log->changed_.notify_all();
  return 0;
}

int __stdcall CallbackLog::OnState(uint32_t, int state, void* user) {
  auto* log = static_cast<CallbackLog*>(user);
  {
    std::lock_guard<std::mutex> hold(log->lock_);
    log->states.push_back(state);
    log->stateTick = GetTickCount();
  }
  log->changed_.notify_all();
  return 0;
}

int __stdcall CallbackLog::OnDownload(uint32_t, const void* data, uint32_t length, void* user) {
  auto* log = static_cast<CallbackLog*>(user);
  {
    std::lock_guard<std::mutex> hold(log->lock_);
    if (length == 0) {
      log->downloadEnded = true;
      // Remembers how many states came first, so a test can check their order against the end of
      // the download.
      log->statesAtDownloadEnd = log->states.size();
    }
    log->downloaded.append(static_cast<const char*>(data), length);
  }
  log->changed_.notify_all();
  return 0;
}

std::string Journal() {
  // The first call asks for the length alone; the second offers one byte more, which the resize
  // cuts off again.
  const int length = Replaycall_TestReadJournal(nullptr, 0);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  Replaycall_TestReadJournal(&text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}
