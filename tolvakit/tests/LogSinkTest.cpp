// The log sink against real viewer windows. Every test here takes the viewer lock (CMake), so
// no two of them put up viewers at once; lines are told apart by a marker in their file name.
#include <gtest/gtest.h>

#include <string>

#include "LogSecrets.h"
#include "LogSink.h"
#include "LogViewerWindow.h"

using tolvakit::Log;
using tolvakit::LogSite;

namespace {

std::string Marker() { return "viewer-test-" + std::to_string(GetCurrentProcessId()); }

std::string MarkedFile(const std::string& path) { return path + "\\" + Marker() + ".cpp"; }

std::string Prefix(const std::string& file, int line, int level) {
  return "$$@@" + file + "(" + std::to_string(line) + ")$$@@" + std::to_string(level) + "$$@@";
}

// The sink looks a new viewer up at most once a second: lines go out until the viewer has one.
bool SinkFinds(const LogViewerWindow& viewer) {
  const std::string probe = Marker() + "-probe";
  const std::string file = "C:\\" + probe + ".cpp";
  for (int i = 0; i < 200; ++i) {
    Log(LogSite{file.c_str(), 1, 4}, "probe");
    if (!viewer.DeliveriesWith(probe).empty()) return true;
    Sleep(50);
  }
  return false;
}

size_t Lines(const LogViewerWindow& viewer) { return viewer.DeliveriesWith(Marker() + ".cpp").size(); }

TEST(LogSink, LinesReachTheViewerWordForWord) {
  LogViewerWindow viewer("QX ");
  ASSERT_NE(viewer.Handle(), nullptr);
  ASSERT_TRUE(SinkFinds(viewer));
  struct Case {
    std::string file;
    int line;
    int level;
    std::string message;
  };
  // A "%" in a path or a message argument is printed as it stands.
  const Case cases[] = {
      {MarkedFile("C:\\src\\rtsp"), 120, 4, "OPTIONS rtsp://127.0.0.1/live RTSP/1.0"},
      {MarkedFile("C:\\100%d\\%s%n"), 7, 2, "fail 50%s"},
      {MarkedFile("D:\\x"), -1, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Log(LogSite{c.file.c_str(), c.line, c.level}, "%s", c.message.c_str()), 0);
  }
  const auto lines = viewer.DeliveriesWith(Marker() + ".cpp");
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string expected = Prefix(cases[i].file, cases[i].line, cases[i].level) + cases[i].message;
    EXPECT_EQ(lines[i].Text(), expected);
    EXPECT_EQ(lines[i].declaredLength, expected.size() + 1);
    EXPECT_EQ(lines[i].bytes.back(), '\0');
    EXPECT_EQ(lines[i].word, 0u);
    EXPECT_EQ(lines[i].sender, 0u);
  }
}

// Lines that come with every packet must not walk the windows for a viewer each time: a
// viewer that was not there is looked for again only once a second has passed.
TEST(LogSink, AViewerStartedLaterIsFoundWithinASecond) {
  const std::string file = MarkedFile("C:\\src");
  Sleep(1100);  // whatever the tests before looked up, the next line looks again
  const DWORD looked = GetTickCount();
  EXPECT_EQ(Log(LogSite{file.c_str(), 1, 3}, "before %d", 1), 0);
  LogViewerWindow viewer("QX ");
  const DWORD soon = GetTickCount();
  Log(LogSite{file.c_str(), 2, 3}, "soon %d", 2);
  // Within the second no look-up is made; a window that took longer to appear may be found.
  if (soon - looked < 900) {
    EXPECT_EQ(Lines(viewer), 0u);
  }
  Sleep(1100);
  Log(LogSite{file.c_str(), 3, 3}, "after %d", 3);
  const auto lines = viewer.DeliveriesWith(Marker() + ".cpp");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().Text(), Prefix(file, 3, 3) + "after 3");
  EXPECT_EQ(lines.front().Text().find("before"), std::string::npos);
}

TEST(LogSink, TraceDockTakesTheLinesWhenThereIsNoQx) {
  LogViewerWindow viewer("TraceDock ");
  ASSERT_TRUE(SinkFinds(viewer));
  const std::string file = MarkedFile("C:\\src");
  Log(LogSite{file.c_str(), 5, 2}, "to the fallback");
  const auto lines = viewer.DeliveriesWith(Marker() + ".cpp");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Text(), Prefix(file, 5, 2) + "to the fallback");
}

TEST(LogSink, LongLinesAreCutAt65535Characters) {
  LogViewerWindow viewer("QX ");
  ASSERT_TRUE(SinkFinds(viewer));
  const std::string file = MarkedFile("C:\\src");
  const std::string reply(70000, 'r');
  Log(LogSite{file.c_str(), 9, 4}, "%s", reply.c_str());
  const auto lines = viewer.DeliveriesWith(Marker() + ".cpp");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Text().size(), 65535u);
  EXPECT_EQ(lines[0].declaredLength, 65536u);
  EXPECT_EQ(lines[0].Text(), (Prefix(file, 9, 4) + reply).substr(0, 65535));
}

TEST(LogSink, RegisteredSecretsNeverReachTheViewer) {
  LogViewerWindow viewer("QX ");
  ASSERT_TRUE(SinkFinds(viewer));
  const std::string file = MarkedFile("C:\\src");
  const std::string prefix = Prefix(file, 3, 4);
  const char secret[] = "pa%ss*9";
  tolvakit::AddLogSecret("");  // never registered: it would match everywhere
  tolvakit::AddLogSecret(secret);
  tolvakit::AddLogSecret(secret);  // a second camera with the same password

  Log(LogSite{file.c_str(), 3, 4}, "user=admin&pwd=%s&again=%spa%%ss*", secret, secret);
  // A line cut in the middle of the secret loses the part that made it in.
  const std::string filler(65535 - prefix.size() - 4, 'x');
  Log(LogSite{file.c_str(), 3, 4}, "%s%s", filler.c_str(), secret);
  tolvakit::RemoveLogSecret(secret);
  Log(LogSite{file.c_str(), 3, 4}, "still=%s", secret);
  tolvakit::RemoveLogSecret(secret);
  Log(LogSite{file.c_str(), 3, 4}, "gone=%s", secret);

  const auto lines = viewer.DeliveriesWith(Marker() + ".cpp");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Text(), prefix + "user=admin&pwd=********&again=********pa%ss*");
  EXPECT_EQ(lines[1].Text(), (prefix + filler + "********").substr(0, 65535));
  EXPECT_EQ(lines[1].Text().find("pa%s", prefix.size() + filler.size()), std::string::npos);
  EXPECT_EQ(lines[2].Text(), prefix + "still=********");
  EXPECT_EQ(lines[3].Text(), prefix + "gone=" + secret);
}

}  // namespace
