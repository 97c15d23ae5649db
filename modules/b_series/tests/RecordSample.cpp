// Records sample AVIs through the recorder into <folder>, on a clock it moves itself so every
// count is exact, and writes a snapshot; the host-side script reads them with ffprobe, ffmpeg
// and identify:
//   live25.avi  a 25 fps camera with sound, 5 s
//   cam30.avi   a 30 fps camera, 2 s (recorded at 25)
//   size.avi    10 pictures at 320x240, then 8 at 160x120 in a second file beside it
//   snap.jpg    the last picture as a snapshot
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "AviRecorder.h"
#include "SnapshotFile.h"
#include "TestJpeg.h"

namespace {

class SampleHost : public bseries::RecorderHost {
 public:
  bseries::RecordingRateSettings RecordRates() const override { return {3, 6, 10, false}; }
  std::string RecordRoot() const override { return ""; }
  void OnRecordingEnded(bool done) override { lastDone = done ? 1 : 0; }
  std::atomic<int> lastDone{-1};
};

std::atomic<uint64_t> g_now{500000};

bool Drained(bseries::CAviRecorder& recorder) {
  for (int i = 0; i < 2000; ++i) {
    if (recorder.QueuedFrames() == 0 || !recorder.Recording()) return true;
    Sleep(1);
  }
  return false;
}

// Feeds pictures (and one 40 ms sound packet per 40 ms) until the recording ends or count is
// reached. Returns the last picture.
std::vector<uint8_t> Feed(bseries::CAviRecorder& recorder, int count, int intervalMs, int width, int height,
                          bool sound) {
  std::vector<uint8_t> picture;
  const std::vector<uint8_t> packet(160, 0x53);
  for (int i = 0; i < count && recorder.Recording(); ++i) {
    g_now += intervalMs;
    picture = MakeTestJpeg(width, height, i * 6);
    if (sound) recorder.PutAudio(packet.data(), packet.size());
    recorder.PutFrame(picture.data(), picture.size(), width, height);
    if (!Drained(recorder)) break;
  }
  return picture;
}

int Record(const std::string& path, int seconds, int count, int intervalMs, bool sound, bool expectEndByLength) {
  SampleHost host;
  bseries::CAviRecorder recorder(host, [] { return g_now.load(); });
  std::vector<uint8_t> first = MakeTestJpeg(320, 240, 0);
  recorder.PutFrame(first.data(), first.size(), 320, 240);
  if (recorder.Start(path, seconds) != 1) return 10;
  Feed(recorder, count, intervalMs, 320, 240, sound);
  if (!expectEndByLength) recorder.Stop();
  for (int i = 0; i < 2000 && recorder.Running(); ++i) Sleep(1);
  return host.lastDone == 1 ? 0 : 11;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = std::string(argv[1]) + "\\";
  if (int rc = Record(folder + "live25.avi", 5, 1000, 40, true, true)) return rc;
  if (int rc = Record(folder + "cam30.avi", 2, 1000, 33, false, true)) return rc + 10;

  SampleHost host;
  bseries::CAviRecorder recorder(host, [] { return g_now.load(); });
  std::vector<uint8_t> first = MakeTestJpeg(320, 240, 0);
  recorder.PutFrame(first.data(), first.size(), 320, 240);
  if (recorder.Start(folder + "size.avi", 60) != 1) return 30;
  Feed(recorder, 10, 100, 320, 240, false);
  const std::vector<uint8_t> last = Feed(recorder, 8, 100, 160, 120, false);
  recorder.Stop();
  if (host.lastDone != 1) return 31;
  return bseries::WriteSnapshotFile(folder + "snap.jpg", last.data(), last.size()) ? 0 : 32;
}
