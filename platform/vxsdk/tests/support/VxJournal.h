#pragma once
// Reading VXSDK's call journal, and record files as VXSDK writes them: for the tests of VXSDK
// and of everything that calls it.
#include <cstdint>
#include <string>
#include <vector>

namespace vx_test {

// The journal's lines, oldest first ("VX_SDK_Name(args)=result").
std::vector<std::string> JournalLines();
// The lines of one function, in order.
std::vector<std::string> JournalLines(const std::string& function);
// Waits until the journal holds a line that starts with prefix; true when it came.
bool WaitForJournalLine(const std::string& prefix, int milliseconds = 10000);
void ClearJournal();

// One call as the journal shows it: "VX_SDK_Name(a,b,c)".
std::string CallText(const std::string& function, const std::vector<std::string>& arguments);

// One JPEG picture of a single colour (0xRRGGBB).
std::vector<uint8_t> SolidJpeg(uint32_t colour, int width, int height);

// A record file as VXSDK writes it (MJPEG in AVI, whatever the extension): one picture of each
// colour (0xRRGGBB), framesPerColour times, at the given rate.
bool WriteRecording(const std::string& path, const std::vector<uint32_t>& colours, int framesPerColour,
                    double framesPerSecond, int width = 160, int height = 120);

}  // namespace vx_test
