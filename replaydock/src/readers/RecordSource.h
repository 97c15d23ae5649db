#pragma once
#include <memory>
#include <string>

#include "AviFileReader.h"
#include "StreamFileReader.h"

namespace replaydock {

// One record file of a stream, whatever its kind: the header a stream starts with, its frames
// in wire form, seeking by percent of its duration, and how far it has been read.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual StreamFileHeader Header() const = 0;
  virtual bool NextFrame(MediaFrame* frame) = 0;
  virtual void SeekPercent(uint32_t percent) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Size() const = 0;
};

enum class SourceKind { kStreamFile, kAviFile, kUnsupported };

// By the extension after the last "." (letters in any case): "264" or "avi".
SourceKind SourceKindOf(const std::string& path);

// Null when the file is not a usable record file of that kind.
std::unique_ptr<RecordSource> OpenRecordSource(SourceKind kind, std::unique_ptr<RecordFile> file);

}  // namespace replaydock
