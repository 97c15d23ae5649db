/*
 * Turns the call journal's text into lines that tests can pick from or wait for, and builds
 * expected call texts and single-colour recordings. The searches go through JournalLines(), which
 * reads the whole journal afresh each time.
 */
#include "support/VxJournal.h"

#include <chrono>

#include "AviWriter.h"
#include "VxSdk.h"
#include "support/JpegCodec.h"
#include "support/TempDir.h"

namespace vx_test {

std::vector<std::string> JournalLines() {
  // The first call only asks for the size, the second fills the buffer. A zero byte must lie
  // within it, or the resize below would throw.
  const unsigned size = VX_SDK_TestReadJournal(nullptr, 0);
  std::string text(size, '\0');
  VX_SDK_TestReadJournal(&text[0], size);
  text.resize(text.find('\0'));
  std::vector<std::string> lines;
  size_t start = 0, end;
  // Only text closed by a newline counts as a line; a remainder after the last one is dropped.
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> JournalLines(const std::string& function) {
  std::vector<std::string> picked;
  // Comparing the bracket too keeps a name from matching longer names that begin with it.
  for (const std::string& line : JournalLines())
    if (line.compare(0, function.size() + 1, function + "(") == 0) picked.push_back(line);
  return picked;
}

bool WaitForJournalLine(const std::string& prefix, int milliseconds) {
  return testing_support::WaitUntil(
      [&] {
        // A line already there counts at once, so clear the journal first to wait for a new call.
        for (const std::string& line : JournalLines())
          if (line.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
      },
      std::chrono::milliseconds(milliseconds));
}

void ClearJournal() { VX_SDK_TestClearJournal(); }

std::string CallText(const std::string& function, const std::vector<std::string>& arguments) {
  std::string text = function + "(";
  for (size_t i = 0; i < arguments.size(); ++i) text += (i ? "," : "") + arguments[i];
  return text + ")";
}

std::vector<uint8_t> SolidJpeg(uint32_t colour, int width, int height) {
  testing_support::RgbPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < picture.rgb.size(); i += 3) {
    picture.rgb[i] = static_cast<uint8_t>(colour >> 16);
    picture.rgb[i + 1] = static_cast<uint8_t>(colour >> 8);
    picture.rgb[i + 2] = static_cast<uint8_t>(colour);
  }
  return testing_support::EncodeJpeg(picture);
}

// Each colour is encoded once and that picture written framesPerColour times: two colours, 20
// each, at 10 a second make 40 pictures, or four seconds.
bool WriteRecording(const std::string& path, const std::vector<uint32_t>& colours, int framesPerColour,
                    double framesPerSecond, int width, int height) {
  auto writer = AviWriter::OpenOutput(path);
  if (!writer) return false;
  writer->SetVideo(width, height, framesPerSecond, "MJPG");
  for (uint32_t colour : colours) {
    const std::vector<uint8_t> jpeg = SolidJpeg(colour, width, height);
    for (int i = 0; i < framesPerColour; ++i)
      if (!writer->WriteVideoFrame(jpeg.data(), jpeg.size())) return false;
  }
  return writer->Close();
}

}  // namespace vx_test
