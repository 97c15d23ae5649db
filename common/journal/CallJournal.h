#pragma once
// Every call of the library, with its arguments, in the order the calls began, and results
// scripted by tests. Secrets never enter it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace wvjournal {

class CallJournal {
 public:
  static CallJournal& Instance();

  // Reserves the call's line; Finish adds its result.
  uint64_t Begin(std::string call);
  void Finish(uint64_t id, long long result);
  std::string Text() const;
  void Clear();

  // A program started as a process of its own shows its calls to a test through this file:
  // each finished call is appended to it as its journal line. An empty path appends nowhere.
  void MirrorFinishedCallsTo(std::string path);

  void Script(const std::string& function, int result);
  bool TakeScripted(const std::string& function, int* result);

 private:
  struct Entry {
    uint64_t id;
    std::string call;
    bool finished;
    long long result;
  };
  void AppendToMirror(const std::string& line);  // under mutex_

  // A journal that nobody reads must not grow without end.
  static constexpr size_t kMostEntries = 20000;

  mutable std::mutex mutex_;
  std::deque<Entry> entries_;
  uint64_t nextId_ = 1;
  std::map<std::string, std::deque<int>> scripted_;
  std::string mirrorPath_;
};

// Arguments as the journal shows them.
struct Text {
  const char* text;
};
struct Secret {};
struct Bytes {
  const void* data;
  size_t length;
};

void Put(std::ostringstream& out, const Text& value);
void Put(std::ostringstream& out, const Secret&);
void Put(std::ostringstream& out, const Bytes& value);
void Put(std::ostringstream& out, const void* pointer);
template <class T>
void Put(std::ostringstream& out, T* pointer) {
  Put(out, static_cast<const void*>(pointer));
}
inline void Put(std::ostringstream& out, long long value) { out << value; }
inline void Put(std::ostringstream& out, unsigned long long value) { out << value; }
inline void Put(std::ostringstream& out, int value) { out << value; }
inline void Put(std::ostringstream& out, unsigned value) { out << value; }

// One call: its journal line and, when a test scripted one, its result.
class Call {
 public:
  template <class... Args>
  explicit Call(const char* function, const Args&... args) : function_(function) {
    std::ostringstream out;
    out << function << '(';
    bool first = true;
    ((out << (first ? "" : ","), Put(out, args), first = false), ...);
    out << ')';
    id_ = CallJournal::Instance().Begin(out.str());
    scripted_ = CallJournal::Instance().TakeScripted(function, &scriptedResult_);
  }

  bool Scripted() const { return scripted_; }
  int ScriptedResult() {
    return static_cast<int>(Done(scriptedResult_));
  }
  template <class R>
  R Done(R result) {
    CallJournal::Instance().Finish(id_, static_cast<long long>(result));
    return result;
  }

 private:
  const char* function_;
  uint64_t id_ = 0;
  bool scripted_ = false;
  int scriptedResult_ = 0;
};

}  // namespace wvjournal
