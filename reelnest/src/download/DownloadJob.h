#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// One download into a file. Replaycall hands the stream's bytes to it on the library's own
// thread, where they are written at once into "<file>.partial": a slow disk slows the reading,
// and nothing piles up in between. Bytes received and written are counted. The file takes its
// own name only when the stream ended whole, every byte that came is on the disk and at least
// the bytes the recording holds came; otherwise what arrived stays in "<file>.partial" (nothing
// stays when nothing arrived), so a cut download never passes for a whole recording, and a file
// of that name from before stays as it was.
class DownloadJob {
 public:
  // The one message the job posts when the stream ended or a write failed.
  struct Notice {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  // Creates "<path>.partial" for writing; null when it cannot be made.
  static std::unique_ptr<DownloadJob> Create(const std::string& path, uint64_t leastBytes, const Notice& notice);
  ~DownloadJob();
  DownloadJob(const DownloadJob&) = delete;
  DownloadJob& operator=(const DownloadJob&) = delete;

  // Replaycall's download callback (on its thread): bytes to write, or a length of 0 at the end.
  void Take(const void* data, uint32_t length);
  // Replaycall's state callback (on its thread): how the stream ended.
  void SetState(int state);

  // On the dialog's thread, once the download's handle is closed. stopReason says why the
  // dialog ends it (null when the stream ended by itself). Settles the file and returns the
  // operator's message. callbacksEnded: Replaycall calls nothing more (its close gave RC_OK).
  // When it is false, a write still under way settles the file once it returns; the job must
  // then be left alive.
  std::string Release(bool callbacksEnded, const char* stopReason);

  const std::string& Path() const { return path_; }

 private:
  DownloadJob(const std::string& path, HANDLE file, uint64_t leastBytes, const Notice& notice);
  void PostNoticeOnce();
  // Why the download is not whole, or null when it is (lock held).
  const char* Failure(const char* stopReason, LONGLONG fileSize) const;
  // Closes the file, names it or keeps it as ".partial", and words the outcome (lock held).
  std::string Settle(const char* stopReason);

  const std::string path_;
  const std::string partial_;
  const uint64_t leastBytes_;
  const Notice notice_;
  std::atomic<bool> noticePosted_{false};

  std::mutex lock_;
  HANDLE file_;
  uint64_t received_ = 0;
  uint64_t written_ = 0;
  int state_ = 0;
  bool ended_ = false;
  bool writeFailed_ = false;
  bool writing_ = false;
  bool settled_ = false;
  bool abandoned_ = false;
  std::string abandonReason_;
};
