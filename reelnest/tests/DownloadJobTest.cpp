/*
 * Plays byte streams into DownloadJob objects by hand and checks what is left on disk and in the
 * closing message. Each case runs one job on this thread: Create, Take in pieces, perhaps SetState
 * and the empty Take that marks the end, then Release. The end notice is posted to the thread's
 * own queue, where NoticesTaken collects it, so no window is needed. Whole streams replace the
 * older file, while others leave it alone and put their bytes in a ".partial" file.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Replaycall.h"
#include "download/DownloadJob.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace {

constexpr UINT kEnded = WM_APP + 7;

// The end notices posted to this thread so far.
int NoticesTaken() {
  int notices = 0;
  // The handle value -1 makes PeekMessageW return only messages posted to the thread itself, which
  // is where a Notice with a null window goes. PM_REMOVE empties the queue, so one case's notice
  // is not counted again in the next.
  MSG message;
  while (PeekMessageW(&message, reinterpret_cast<HWND>(-1), kEnded, kEnded, PM_REMOVE)) ++notices;
  return notices;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

TEST(DownloadJobTest, OnlyAWholeStreamTakesTheFileNameAndAnythingElseStaysBesideIt) {
  struct Case {
    const char* name;
    const char* bytes;
    int state;           // 0: no end came
    uint64_t least;
    const char* stop;    // why the dialog ends it, or null
    const char* outcome; // start of the message
    bool whole;
  };
  const Case cases[] = {
      {"whole", "HXVS-frames", RC_STATE_ENDED, 11, nullptr, "Download complete: ", true},
      {"stopped after a whole end", "HXVS-frames", RC_STATE_ENDED, 0, "stopped", "Download complete: ", true},
      {"broken", "HXVS-fr", RC_STATE_FAILED, 0, nullptr, "Download failed: ", false},
      {"fewer bytes than the recording", "HXVS-fr", RC_STATE_ENDED, 11, nullptr, "Download failed: ", false},
      {"stopped before its end", "HXVS-fr", 0, 0, "stopped", "Download failed: ", false},
      {"nothing arrived", "", RC_STATE_FAILED, 0, nullptr, "Download failed: ", false},
  };
  testing_support::TempDir folder;
  for (const Case& c : cases) {
    const std::string path = folder.File(std::string(c.name) + ".h264");
    testing_support::WriteFileBytes(path, "older");
    std::unique_ptr<DownloadJob> job =
        DownloadJob::Create(path, c.least, DownloadJob::Notice{nullptr, kEnded, 0, 0});
    ASSERT_TRUE(job) << c.name;
    const std::string bytes = c.bytes;
    // The stream is split after 4 bytes, so "HXVS-frames" arrives as 4 and then 7 and the job has
    // to join the pieces in order.
    if (!bytes.empty()) job->Take(bytes.data(), 4);
    if (bytes.size() > 4) job->Take(bytes.data() + 4, static_cast<uint32_t>(bytes.size() - 4));
    if (c.state) {
      job->SetState(c.state);
      job->Take(nullptr, 0);
      // The end is reported twice on purpose: the count below must still be 1.
      job->Take(nullptr, 0);
    }
    EXPECT_EQ(NoticesTaken(), c.state ? 1 : 0) << c.name;
    const std::string message = job->Release(true, c.stop);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(message.rfind(c.outcome + path, 0), 0u) << c.name << ": " << message;
    if (c.whole) {
      EXPECT_EQ(testing_support::ReadFileBytes(path), bytes) << c.name;
      EXPECT_FALSE(Exists(path + ".partial")) << c.name;
      continue;
    }
    EXPECT_EQ(testing_support::ReadFileBytes(path), "older") << c.name;
    if (bytes.empty()) {
      EXPECT_NE(message.find("nothing arrived"), std::string::npos) << message;
      EXPECT_FALSE(Exists(path + ".partial")) << c.name;
    } else {
      EXPECT_NE(message.find("(7 bytes) is kept in " + path + ".partial"), std::string::npos) << message;
      EXPECT_EQ(testing_support::ReadFileBytes(path + ".partial"), bytes) << c.name;
    }
    // Bytes that come after the job was settled change nothing.
    job->Take("late", 4);
    // The first Release has already given the message, so a second one returns an empty text.
    EXPECT_EQ(job->Release(true, nullptr), "");
  }
}
