#pragma once
// Records one camera into an AVI file while it plays. Chunks are appended as they come and
// their index entries go to a side file (the AVI's name + ".idx"); closing rewrites the header
// with the final counts, appends the side file as the index and deletes it. Video frames are
// numbered on the writer's own 30-per-second clock, gaps filled with empty frames, so a file
// plays at the speed it was recorded. Files stop growing at 2,000,000,000 bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AviFile.h"
#include "MediaClock.h"

namespace tolvakit {

class CAviWriter {
 public:
  static constexpr uint64_t kSizeLimit = 2000000000;

  explicit CAviWriter(MediaClock clock = MultimediaTimeMs, AviFileOpener opener = OpenWin32AviFile);
  ~CAviWriter();
  CAviWriter(const CAviWriter&) = delete;
  CAviWriter& operator=(const CAviWriter&) = delete;

  // 0 once both files are made and the header is written; -1 when already open or either file
  // cannot be made (nothing stays open then).
  int Open(const char* path, int32_t width, int32_t height);
  // timestamp must be 0 (the writer keeps its own clock). 0, or -1: the owner then closes.
  int WriteVideo(const void* data, int32_t length, bool keyFrame, uint32_t timestamp);
  int WriteAudio(const void* data, int32_t length, uint32_t timestamp);
  // Finishes and closes the file and deletes the side file: 0, or -1 when the header or the
  // index could not be written.
  int Close();
  // The video fourcc ("MJPG" at first) for the next recordings: 0, or -1 while a file is open.
  int SetFourcc(const char* fourcc);

  bool IsOpen() const { return avi_ != nullptr; }
  bool WriteFailed() const { return writeError_; }
  uint32_t VideoChunks() const { return videoChunks_; }
  uint32_t AudioChunks() const { return audioChunks_; }

 private:
  struct WholeChunks {
    uint64_t end = 0;  // file offset behind the last whole chunk
    uint32_t entries = 0;
    uint32_t videoChunks = 0;
    uint32_t audioChunks = 0;
    uint32_t audioBytes = 0;
  };

  int WriteChunk(const char* id, const void* data, int32_t length, uint32_t flags, bool video);
  bool AppendFillers();
  bool AppendIndex(const char* id, uint32_t flags, uint64_t position, uint32_t length);
  int Finish();
  WholeChunks ScanWholeChunks(uint64_t realEnd, std::vector<uint8_t>& piece);
  uint64_t AppendIndexList(uint64_t dataEnd, uint32_t entries, std::vector<uint8_t>& piece, bool& ok);

  MediaClock clock_;
  AviFileOpener opener_;
  std::unique_ptr<BufferedAviFile> avi_;
  std::unique_ptr<BufferedAviFile> index_;
  std::string path_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t fourcc_;
  uint32_t videoChunks_ = 0;
  uint32_t audioChunks_ = 0;
  uint32_t audioBytes_ = 0;
  uint32_t startTime_ = 0;
  bool started_ = false;
  bool writeError_ = false;
};

}  // namespace tolvakit
