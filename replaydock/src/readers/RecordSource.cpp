/*
 * Puts the two record readers behind one interface, so that a sender can stream either kind
 * without knowing which. SourceKindOf picks the kind from the path alone, and OpenRecordSource
 * builds the matching reader and wraps it in an adapter that owns it. The file's content is first
 * looked at when the reader opens.
 */
#include "RecordSource.h"

namespace replaydock {

namespace {

class StreamFileSource : public RecordSource {
 public:
  explicit StreamFileSource(std::unique_ptr<StreamFileReader> reader)
      : reader_(std::move(reader)) {}
  StreamFileHeader Header() const override { return reader_->Header(); }
  bool NextFrame(MediaFrame* frame) override { return reader_->NextFrame(frame); }
  void SeekPercent(uint32_t percent) override { reader_->SeekPercent(percent); }
  uint64_t Position() const override { return reader_->Position(); }
  uint64_t Size() const override { return reader_->Size(); }

 private:
  std::unique_ptr<StreamFileReader> reader_;
};

class AviFileSource : public RecordSource {
 public:
  explicit AviFileSource(std::unique_ptr<AviFileReader> reader) : reader_(std::move(reader)) {}
  StreamFileHeader Header() const override { return reader_->StreamHeader(); }
  bool NextFrame(MediaFrame* frame) override { return reader_->NextFrame(frame); }
  // For 90500 ms, 50 percent is 50 * 90 * 10 = 45000 ms. The result of SeekMs is dropped, so the
  // caller is not told when nothing moved.
  void SeekPercent(uint32_t percent) override {
    // By whole seconds of the duration, as ".264" files seek.
    reader_->SeekMs(int64_t(percent) * int64_t(reader_->DurationMs() / 1000) * 10);
  }
  uint64_t Position() const override { return reader_->Position(); }
  uint64_t Size() const override { return reader_->Size(); }

 private:
  std::unique_ptr<AviFileReader> reader_;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

SourceKind SourceKindOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return SourceKind::kUnsupported;
  // Everything after the last dot counts: "clip.AVI" ends up as "avi", while "a.b/clip" gives
  // "b/clip", which is unsupported.
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = Lower(c);
  if (extension == "264") return SourceKind::kStreamFile;
  if (extension == "avi") return SourceKind::kAviFile;
  return SourceKind::kUnsupported;
}

std::unique_ptr<RecordSource> OpenRecordSource(SourceKind kind, std::unique_ptr<RecordFile> file) {
  uint32_t error = 0;
  if (kind == SourceKind::kStreamFile) {
    auto reader = StreamFileReader::Open(std::move(file), &error);
    if (reader) return std::make_unique<StreamFileSource>(std::move(reader));
  } else if (kind == SourceKind::kAviFile) {
    auto reader = AviFileReader::Open(std::move(file), &error);
    if (reader) return std::make_unique<AviFileSource>(std::move(reader));
  }
  // The reader's error code goes no further: callers see only null.
  return nullptr;
}

}  // namespace replaydock
