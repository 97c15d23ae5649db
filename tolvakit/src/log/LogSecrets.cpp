/*
 * Keeps a process-wide list of secrets and overwrites their occurrences in log lines. Adding and
 * removing take the lock exclusively, while masking shares it, so several threads can mask at
 * once. Masking first replaces whole secrets, longest first, and then, if the line lost its end, a
 * leading part of a secret left there.
 */
#include "LogSecrets.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace tolvakit {

namespace {

constexpr char kMask[] = "********";
constexpr size_t kMaskLength = sizeof kMask - 1;

struct SecretList {
  std::shared_mutex lock;
  std::vector<std::string> secrets;  // longest first, so a secret inside another is never half-masked
  // Mirrors the list's size so that masking can return without the lock when nothing is
  // registered.
  std::atomic<size_t> count{0};
};

SecretList& Secrets() {
  static SecretList list;
  return list;
}

// Replaces text[at, at + length) by the mask, keeping the whole text within limit characters
// (the buffer holds limit + 1); `dropped` is set when characters had to go.
size_t PutMask(char* text, size_t textLength, size_t at, size_t length, size_t limit, bool& dropped) {
  const size_t tailStart = at + length;
  const size_t tailLength = textLength - tailStart;
  const size_t maskShown = std::min(kMaskLength, limit - at);
  const size_t newTailStart = at + maskShown;
  const size_t tailKept = std::min(tailLength, limit - newTailStart);
  // The tail moves before the mask is written, because a mask longer than the secret would
  // overwrite it. In "pw=abc!" with the secret "abc", the "!" moves from 6 to 11 and the new
  // length is 12.
  std::memmove(text + newTailStart, text + tailStart, tailKept);
  std::memcpy(text + at, kMask, maskShown);
  text[newTailStart + tailKept] = '\0';
  if (maskShown < kMaskLength || tailKept < tailLength) dropped = true;
  return newTailStart + tailKept;
}

}  // namespace

void AddLogSecret(const char* secret) {
  if (!secret || !*secret) return;
  SecretList& list = Secrets();
  std::unique_lock<std::shared_mutex> hold(list.lock);
  const std::string text(secret);
  // Inserts before the first shorter entry, which keeps the list ordered by falling length. An
  // equal text gets an entry of its own.
  auto at = std::find_if(list.secrets.begin(), list.secrets.end(),
                         [&](const std::string& s) { return s.size() < text.size(); });
  list.secrets.insert(at, text);
  list.count = list.secrets.size();
}

void RemoveLogSecret(const char* secret) {
  if (!secret || !*secret) return;
  SecretList& list = Secrets();
  std::unique_lock<std::shared_mutex> hold(list.lock);
  auto at = std::find(list.secrets.begin(), list.secrets.end(), std::string(secret));
  // Erases a single entry, so a text registered twice stays masked until its second removal.
  if (at != list.secrets.end()) list.secrets.erase(at);
  list.count = list.secrets.size();
}

size_t MaskLogSecrets(char* text, size_t length, size_t limit, bool cut) {
  SecretList& list = Secrets();
  if (list.count == 0) return length;
  std::shared_lock<std::shared_mutex> hold(list.lock);
  for (const std::string& secret : list.secrets) {
    size_t from = 0;
    while (from + secret.size() <= length) {
      const char* found = std::search(text + from, text + length, secret.begin(), secret.end());
      if (found == text + length) break;
      const size_t at = static_cast<size_t>(found - text);
      length = PutMask(text, length, at, secret.size(), limit, cut);
      // Continues behind the mask; otherwise a secret made of asterisks would match its own mask
      // forever.
      from = std::min(length, at + kMaskLength);
    }
  }
  // PutMask may have set this as well, when a longer mask pushed the line's end past the limit.
  if (!cut) return length;
  // The cut may have split a secret: its beginning at the end of the line goes too.
  for (const std::string& secret : list.secrets) {
    // Tries the longest beginning first: for "abcdef" and a line ending in "abc", lengths 5 and 4
    // fail and 3 matches. Whole secrets are already gone, hence size minus one.
    for (size_t part = std::min(secret.size() - 1, length); part > 0; --part) {
      if (std::memcmp(text + length - part, secret.data(), part) == 0) {
        length = PutMask(text, length, length - part, part, limit, cut);
        break;
      }
    }
  }
  return length;
}

}  // namespace tolvakit
