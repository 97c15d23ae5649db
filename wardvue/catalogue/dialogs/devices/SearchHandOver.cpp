/*
 * Keeps the table of live tokens behind one mutex, so that registering, removing and posting from
 * different threads never overlap.
 */
#include "dialogs/devices/SearchHandOver.h"

#include <map>
#include <mutex>

namespace catalogue {

namespace {

struct Target {
  HWND window;
  UINT message;
};

std::mutex g_lock;
std::map<std::uintptr_t, Target> g_targets;
// Counting starts at 1, so the first token is not a null pointer.
std::uintptr_t g_nextToken = 1;

}  // namespace

void* SearchHandOver::Register(HWND window, UINT message) {
  std::lock_guard<std::mutex> hold(g_lock);
  const std::uintptr_t token = g_nextToken++;
  g_targets[token] = {window, message};
  return reinterpret_cast<void*>(token);
}

void SearchHandOver::Unregister(void* token) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_targets.erase(reinterpret_cast<std::uintptr_t>(token));
}

bool SearchHandOver::Post(void* token, const SearchResult& result) {
  // Held through the post as well, so Unregister cannot return while an answer for its token is
  // still being posted.
  std::lock_guard<std::mutex> hold(g_lock);
  const auto found = g_targets.find(reinterpret_cast<std::uintptr_t>(token));
  if (found == g_targets.end()) return false;
  // Posting returns before the window reads the message, so the result must live on the heap; a
  // failed post leaves it to be deleted here.
  auto* copy = new SearchResult(result);
  if (PostMessageW(found->second.window, found->second.message, 0, reinterpret_cast<LPARAM>(copy))) return true;
  delete copy;
  return false;
}

}  // namespace catalogue
