// The ".avi" reader on the input as a file: headers, index, chunks and seeks.
#include <string>

#include "AviFileReader.h"
#include "FuzzCheck.h"
#include "MemoryRecordFile.h"

using namespace replaydock;

// Reads up to 1000 frames and seeks after frames 2, 7, 12 and so on, so that reading also
// continues from a sought position.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  uint32_t error = 0;
  auto reader = AviFileReader::Open(std::make_unique<MemoryRecordFile>(file), &error);
  if (!reader) {
    FUZZ_CHECK(error != 0);
    return 0;
  }
  MediaFrame frame;
  for (int count = 0; count < 1000 && reader->NextFrame(&frame); ++count) {
    // An audio frame's length counts its four prefix bytes, so the bound is 1843204.
    FUZZ_CHECK(frame.header.length <= PB_FRAME_PAYLOAD_MAX + PB_AUDIO_PREFIX_BYTES);
    FUZZ_CHECK(reader->Position() <= size);
    FrameBuffer::PlaceHeader(frame);
    if (count % 5 == 2) {
      // Byte 0 gives -50 ms, before the start; byte 255 gives 25450 ms.
      const int64_t target = int64_t(data[count % size]) * 100 - 50;
      const int64_t result = reader->SeekMs(target);
      FUZZ_CHECK(result == 0 || result == -1 || result == kReaderBeyondDuration);
    }
  }
  return 0;
}
