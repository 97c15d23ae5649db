// Writes the fuzzers' seeds, made by the fixture writers, into <folder>/<target>/.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PlaybackProtocol.h"
#include "RecordFixtures.h"

namespace {

// Set from the command line before the first Write, which builds its paths from it.
std::string g_root;

// Results of mkdir are ignored, so folders left by an earlier run are reused. A file that cannot
// be opened is skipped without a message.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::string folder = g_root + "/" + target;
  mkdir(g_root.c_str(), 0755);
  mkdir(folder.c_str(), 0755);
  FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

template <class T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

std::string Header(uint32_t command, uint32_t argument, uint32_t argument2, uint32_t length) {
  return Bytes(PlaybackPacketHeader{command, 0, argument, argument2, length});
}

// The window runs from 08:30 (30600) to 08:45 (31500), inside the 08:00 to 09:00 span named by the
// record path in main.
RecordQuery Query() {
  RecordQuery query{};
  std::strcpy(query.deviceName, "10.0.0.5:80-C1");
  query.year = 2012;
  query.month = 5;
  query.day = 9;
  query.windowStart = 8 * 3600 + 1800;
  query.windowEnd = 8 * 3600 + 2700;
  return query;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  g_root = argv[1];
  const std::string path = "M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264";
  PlaybackLoginPayload login{};
  std::strcpy(login.user, "viewer");
  std::strcpy(login.password, "watch-only");
  // The "X" is a minimal preamble; the blank line after it marks where the header starts.
  Write("first_request", "login", "X\r\n\r\n" + Header(1, 0, 0, 64) + Bytes(login));
  Write("first_request", "by_name", "X\r\n\r\n" + Header(5, 0, 0, uint32_t(path.size())) + path);
  Write("first_request", "by_time", "X\r\n\r\n" + Header(8, 1, 0, 60) + Bytes(Query()));

  // One session in order: device list, record query, seek to 50 percent on stream 3, position of
  // stream 3, then unknown command 77, whose five payload bytes must be consumed as well.
  Write("control_request", "session",
        Header(3, 0, 0, 0) + Header(4, 0, 0, 60) + Bytes(Query()) + Header(9, 50, 3, 0) +
            Header(16, 0, 3, 0) + Header(77, 0, 0, 5) + "12345");

  Write("record_query", "query_and_path", Bytes(Query()) + path);

  // The explicit length keeps the zero bytes, which would otherwise end the text. As two
  // little-endian integers they give the window 28688 to 31628, that is 07:58:08 to 08:47:08.
  Write("record_name", "names",
        std::string("\x10\x70\x00\x00\x8c\x7b\x00\x00", 8) +
            "N1_080000_090000.264\nsub/A1_070000_083000.avi\nx_120000_130000.264\nN_1_2.264");

  fixtures::StreamFileLayout stream;
  stream.frames = fixtures::VideoFrames(6, 40, 40, 2);
  stream.frames[2].magic = PB_MAGIC_AUDIO;
  // The stream fuzzer appends the trailer or padding itself, chosen by the first byte: 1 adds a
  // trailer, 2 adds 200016 zero bytes.
  stream.trailer = false;
  Write("stream_reader", "frames_with_trailer", "\x01" + fixtures::MakeStreamFile(stream));
  Write("stream_reader", "frames_padded", "\x02" + fixtures::MakeStreamFile(stream));

  fixtures::AviFileLayout avi;
  avi.chunks = fixtures::AviChunks(4, 24, 2, true);
  Write("avi_reader", "g726_indexed", fixtures::MakeAviFile(avi));
  avi.audioHandler = "g711";
  avi.index = false;
  Write("avi_reader", "g711_no_index", fixtures::MakeAviFile(avi));
  return 0;
}
