/*
 * Keeps a bounded list of calls as text, together with queues of results scripted per function
 * name. A Call object formats its arguments through the Put overloads, enters the line with Begin,
 * takes a scripted result if one is waiting, and later reports through Finish. One mutex guards
 * the list, the queues and the mirror path; AppendToMirror relies on Finish already holding it and
 * must not lock again.
 */
#include "CallJournal.h"

#include <cstdio>

namespace wvjournal {

namespace {
constexpr size_t kMostBytesShown = 64;
}

CallJournal& CallJournal::Instance() {
  // Never destroyed: calls may still arrive while the process ends.
  static CallJournal* journal = new CallJournal;
  return *journal;
}

uint64_t CallJournal::Begin(std::string call) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (entries_.size() >= kMostEntries) entries_.pop_front();
  const uint64_t id = nextId_++;
  entries_.push_back(Entry{id, std::move(call), false, 0});
  return id;
}

void CallJournal::Finish(uint64_t id, long long result) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Searched from the newest entry back. If the entry has been dropped or cleared in the meantime,
  // the result goes nowhere, not even to the mirror.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->id != id) continue;
    entry->finished = true;
    entry->result = result;
    AppendToMirror(entry->call + "=" + std::to_string(result) + "\n");
    return;
  }
}

void CallJournal::MirrorFinishedCallsTo(std::string path) {
  std::lock_guard<std::mutex> hold(mutex_);
  mirrorPath_ = std::move(path);
}

void CallJournal::AppendToMirror(const std::string& line) {
  if (mirrorPath_.empty()) return;
  // Closing the file after each line flushes it, so another process can read the line while this
  // one still runs.
  if (FILE* file = std::fopen(mirrorPath_.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

std::string CallJournal::Text() const {
  std::lock_guard<std::mutex> hold(mutex_);
  std::string text;
  for (const Entry& entry : entries_) {
    text += entry.call;
    if (entry.finished) text += "=" + std::to_string(entry.result);
    text += '\n';
  }
  return text;
}

void CallJournal::Clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  // Scripted results, the mirror path and the id counter stay, so a call begun earlier cannot
  // match a newer entry.
  entries_.clear();
}

void CallJournal::Script(const std::string& function, int result) {
  std::lock_guard<std::mutex> hold(mutex_);
  scripted_[function].push_back(result);
}

bool CallJournal::TakeScripted(const std::string& function, int* result) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = scripted_.find(function);
  if (found == scripted_.end() || found->second.empty()) return false;
  *result = found->second.front();
  found->second.pop_front();
  return true;
}

void Put(std::ostringstream& out, const Text& value) {
  if (!value.text) {
    out << "null";
    return;
  }
  out << '"';
  for (const char* c = value.text; *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '"' || byte == '\\') {
      out << '\\' << *c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      // A line feed becomes \x0a, which keeps each call on one line.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out << escaped;
    } else {
      out << *c;
    }
  }
  out << '"';
}

void Put(std::ostringstream& out, const Secret&) { out << "\"***\""; }

void Put(std::ostringstream& out, const Bytes& value) {
  if (!value.data) {
    out << "null";
    return;
  }
  const auto* bytes = static_cast<const unsigned char*>(value.data);
  out << '<';
  char two[3];
  for (size_t i = 0; i < value.length && i < kMostBytesShown; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out << two;
  }
  if (value.length > kMostBytesShown) out << "...";
  out << '>';
}

void Put(std::ostringstream& out, const void* pointer) {
  if (!pointer) {
    out << "null";
    return;
  }
  // The stream stays in hex until told otherwise, so decimal is restored for later integer
  // arguments.
  out << "0x" << std::hex << reinterpret_cast<uintptr_t>(pointer) << std::dec;
}

}  // namespace wvjournal
