// The ".264" reader on files made from the input: the frames as they are, and a trailer whose
// duration and index come from the input too (a file needs 200016 bytes for a trailer).
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "MemoryRecordFile.h"
#include "StreamFileReader.h"

using namespace replaydock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode & 1) {
    // A trailer: "HXFI", a duration, and index entries taken from the input's last bytes.
    FrameIndexTrailer trailer{};
    std::memcpy(trailer.magic, PB_MAGIC_INDEX, 4);
    trailer.durationMs = uint32_t(mode) * 1000 + uint32_t(size);
    std::string index(PB_INDEX_BYTES, '\0');
    const size_t entries = file.size() < 64 ? file.size() : 64;
    std::memcpy(&index[0], file.data() + file.size() - entries, entries);
    file += std::string(reinterpret_cast<const char*>(&trailer), sizeof(trailer)) + index;
  } else if (mode & 2) {
    file.resize(file.size() + PB_TRAILER_BYTES, '\0');
  }
  uint32_t error = 0;
  auto reader = StreamFileReader::Open(std::make_unique<MemoryRecordFile>(file), &error);
  if (!reader) return 0;
  const uint64_t framesEnd = reader->HasIndex() ? file.size() - PB_TRAILER_BYTES : file.size();
  MediaFrame frame;
  for (int count = 0; count < 1000 && reader->NextFrame(&frame); ++count) {
    FUZZ_CHECK(frame.header.length <= PB_FRAME_PAYLOAD_MAX);
    FUZZ_CHECK(reader->Position() <= framesEnd);
    FrameBuffer::PlaceHeader(frame);
    if (count % 7 == 3) reader->SeekPercent(uint32_t(data[count % size]) % 100);
  }
  return 0;
}
