/*
 * Writes a downloaded stream to a partial file and decides once whether it may take its final
 * name. Take runs on the library's thread and Release on the dialog's; they meet under one lock,
 * where writing_ tells Release that a write is in progress. Settle normally runs from Release, but
 * if Release finds such a write it marks the job abandoned, and Take settles the file when the
 * write returns. After that settled_ turns every later call into a no-op.
 */
#include "download/DownloadJob.h"

#include <cstdio>

#include "Replaycall.h"
#include "text/WideText.h"

namespace {
const char kPartialSuffix[] = ".partial";
}  // namespace

std::unique_ptr<DownloadJob> DownloadJob::Create(const std::string& path, uint64_t leastBytes, const Notice& notice) {
  const std::string partial = path + kPartialSuffix;
  // No sharing is allowed, so nobody else can open the file while it is being filled.
  // CREATE_ALWAYS empties a partial file left from an earlier try.
  HANDLE file = CreateFileW(wvtext::WideFromUtf8(partial).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<DownloadJob>(new DownloadJob(path, file, leastBytes, notice));
}

DownloadJob::DownloadJob(const std::string& path, HANDLE file, uint64_t leastBytes, const Notice& notice)
    : path_(path), partial_(path + kPartialSuffix), leastBytes_(leastBytes), notice_(notice), file_(file) {}

DownloadJob::~DownloadJob() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void DownloadJob::Take(const void* data, uint32_t length) {
  std::unique_lock<std::mutex> hold(lock_);
  if (settled_) return;
  if (length == 0) {
    ended_ = true;
    hold.unlock();
    PostNoticeOnce();
    return;
  }
  // Counted before the write and also after a failed one, so the final message gives what came,
  // not what was stored.
  received_ += length;
  if (writeFailed_) return;
  // The write runs outside the lock, so a disk that stalls never holds the dialog's thread.
  writing_ = true;
  hold.unlock();
  DWORD written = 0;
  // A short write counts as a failure too, as on a full disk.
  const bool wrote = WriteFile(file_, data, length, &written, nullptr) && written == length;
  hold.lock();
  writing_ = false;
  written_ += written;
  if (!wrote) writeFailed_ = true;
  // Release has already given its message and left the file to this thread, so the text from
  // Settle is dropped.
  if (abandoned_) {
    Settle(abandonReason_.c_str());
    return;
  }
  hold.unlock();
  if (!wrote) PostNoticeOnce();
}

void DownloadJob::SetState(int state) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!settled_) state_ = state;
}

void DownloadJob::PostNoticeOnce() {
  // The exchange tests and sets in one step, so a failed write followed by the end of the stream
  // posts a single message.
  if (noticePosted_.exchange(true)) return;
  PostMessageW(notice_.window, notice_.message, notice_.wParam, notice_.lParam);
}

std::string DownloadJob::Release(bool callbacksEnded, const char* stopReason) {
  std::lock_guard<std::mutex> hold(lock_);
  if (settled_) return std::string();
  // Without a write under way the file can be settled at once even if callbacks may still come,
  // because Take returns early when settled_ is set.
  if (!callbacksEnded && writing_) {
    abandoned_ = true;
    // Copied into the job, as Take needs it after this call has returned.
    abandonReason_ = stopReason ? stopReason : "the download did not end";
    std::fprintf(stderr, "Reelnest: a write of %s still runs; the file is settled when it returns\n", path_.c_str());
    return "Download failed: " + path_ + " - " + abandonReason_ + "; what arrives is kept in " + partial_;
  }
  return Settle(stopReason);
}

// The order decides which reason is told: a failed write comes first, and a stop reason counts
// only if the stream had not already ended whole. A stop that arrives just after a full download
// therefore still yields a complete file.
const char* DownloadJob::Failure(const char* stopReason, LONGLONG fileSize) const {
  const bool endedWhole = ended_ && state_ == RC_STATE_ENDED;
  if (writeFailed_) return "the file could not be written";
  if (stopReason && !endedWhole) return stopReason;
  if (!ended_) return "the download did not end";
  if (!endedWhole) return "the connection to the NVR broke off, was cut inside a frame or stalled";
  if (written_ != received_ || fileSize != static_cast<LONGLONG>(received_)) {
    return "not every byte that came reached the file";
  }
  if (received_ < leastBytes_) return "the NVR sent fewer bytes than the recording holds";
  return nullptr;
}

std::string DownloadJob::Settle(const char* stopReason) {
  settled_ = true;
  LARGE_INTEGER size{};
  // Read while the handle is open. A failure gives -1, which does not match the received count.
  const LONGLONG fileSize = GetFileSizeEx(file_, &size) ? size.QuadPart : -1;
  // The handle was opened without sharing, so the rename or delete below would fail while it is
  // open.
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  const std::wstring partial = wvtext::WideFromUtf8(partial_);
  const char* failure = Failure(stopReason, fileSize);
  if (!failure) {
    if (MoveFileExW(partial.c_str(), wvtext::WideFromUtf8(path_).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return "Download complete: " + path_;
    }
    failure = "the file could not take its name";
  }
  if (received_ == 0) {
    DeleteFileW(partial.c_str());
    return "Download failed: " + path_ + " - " + failure + "; nothing arrived";
  }
  char bytes[32];
  std::snprintf(bytes, sizeof bytes, "%llu", static_cast<unsigned long long>(received_));
  return "Download failed: " + path_ + " - " + failure + "; what arrived (" + bytes + " bytes) is kept in " + partial_;
}
