#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path with a trailing backslash.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Polls the condition until it holds or the time is up; returns its last value. The default
// bound is generous: it costs nothing when the event comes, and a busy machine (other builds,
// many Wine programs) can hold up an event that a quiet one sees at once.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

// Reads a whole file (binary); empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// The names (without folder) of the files, not folders, that match a pattern such as
// "C:\\folder\\M*.jpg".
std::vector<std::string> FilesMatching(const std::string& pattern);

}  // namespace testing_support
