// What the device list starts outside the client: web page addresses (built only from safe
// texts) and the refusal's text, and the record player through one real start of a stand-in
// program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/AppGlobals.h"
#include "devices/list/DeviceLaunch.h"
#include "devices/storage/StorageSpace.h"
#include "language/CLanguage.h"
#include "mfc/core/TextEdge.h"
#include "support/ProgramDriver.h"
#include "support/TempDir.h"
#include "views/StartProgram.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WaitUntil;

TEST(DeviceWebUrl, OnlyDottedAddressesAndHostNamesWithAPort) {
  struct Case {
    const char* address;
    int port;
    const char* url;  // null: refused
  } cases[] = {
      {"192.168.001.010", 81, "http://192.168.1.10:81"},
      {"cam-1.example.org", 8080, "http://cam-1.example.org:8080"},
      {"127.0.0.1", 65535, "http://127.0.0.1:65535"},
      {"127.0.0.1", 0, nullptr},
      {"127.0.0.1", 65536, nullptr},
      {"1.2.3.999", 80, nullptr},
      {"1.2.3", 80, nullptr},
      {"cam example", 80, nullptr},
      {"cam\";calc", 80, nullptr},
      {"file://c:/x", 80, nullptr},
      {"-cam", 80, nullptr},
      {"", 80, nullptr},
  };
  for (const Case& c : cases) {
    CString url = "old";
    EXPECT_EQ(BuildDeviceWebUrl(c.address, c.port, &url), c.url != nullptr) << c.address;
    EXPECT_EQ(url.Str(), c.url ? c.url : "old") << c.address;
  }
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", dir_.File("launch.txt").c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", dir_.File("boxes.txt").c_str());
    g_language.SetPrefix('#');
    g_appDir = dir_.Path().c_str();
    SetStorageFolder("");
  }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetStorageFolder("");
  }
  std::string Launches() const { return ReadFileBytes(dir_.File("launch.txt")); }
  std::string Boxes() const { return ReadFileBytes(dir_.File("boxes.txt")); }
  TempDir dir_;
};

TEST_F(LaunchTest, WebPageOpensTheBuiltAddressOrNamesTheRefusedOne) {
  OpenDeviceWebPage(nullptr, "192.168.001.010", 81);
  EXPECT_EQ(Launches(), "shell\topen\thttp://192.168.1.10:81\t1\n");
  OpenDeviceWebPage(nullptr, "x\" & calc", 81);
  EXPECT_EQ(Launches(), "shell\topen\thttp://192.168.1.10:81\t1\n");
  EXPECT_NE(Boxes().find("x\" & calc:81"), std::string::npos) << Boxes();
}

// The refusal is the language file's text, as the box's caption is.
TEST_F(LaunchTest, ARefusedWebPageSaysSoInTheLanguageFilesWords) {
  const std::wstring file = L"\xFEFF[Lang]\r\n#0430=Diese Adresse ist keine Webseite.\r\n";
  const std::string bytes(reinterpret_cast<const char*>(file.data()), file.size() * 2);
  ASSERT_TRUE(testing_support::WriteFileBytes(dir_.File("LangWard.ini"), bytes));
  CLanguage language('#');
  ASSERT_TRUE(language.Load(dir_.Path().c_str(), "LangWard.ini", 285, 2));
  const CLanguage previous = g_language;
  g_language = language;
  OpenDeviceWebPage(nullptr, "1.2.3.999", 40000);
  g_language = previous;
  EXPECT_EQ(Boxes(), "1.2.3.999:40000\r\nDiese Adresse ist keine Webseite.\n");
}

TEST_F(LaunchTest, RecordPlayerGetsTheQuotedRecordFolder) {
  EXPECT_FALSE(StartRecordPlayer(nullptr));  // no program in the folder
  EXPECT_NE(Boxes().find(g_language.GetText("#0318") ? g_language.GetText("#0318") : "#0318"),
            std::string::npos) << Boxes();

  ASSERT_TRUE(CopyFileW(AfxWide((testing_support::ThisProgramFolder() + "RecordPlayerStub.exe").c_str()).c_str(),
                        AfxWide(dir_.File("QivPlayer.exe").c_str()).c_str(), FALSE));
  SetStorageFolder("D:\\video files");
  ASSERT_TRUE(StartRecordPlayer(nullptr));
  // One argument for the folder with spaces; its closing separator doubled so the quote holds.
  const std::string line = "\"" + dir_.File("QivPlayer.exe") + "\" \"D:\\video files\\Record\\\\\"\r\n";
  std::string written;
  ASSERT_TRUE(WaitUntil([&] {
    written = ReadFileBytes(dir_.File("QivPlayer.args"));
    return !written.empty();
  }));
  EXPECT_EQ(written, line);

  SetStorageFolder("");
  EXPECT_EQ(RecordPlayerFolder().Str(), dir_.Path() + "Record\\");
}

// A player that is there but cannot start (here another program holds its file without
// sharing) is reported as a missing one is, not passed over in silence.
TEST_F(LaunchTest, ARecordPlayerThatCannotStartIsReported) {
  const std::string program = dir_.File("QivPlayer.exe");
  ASSERT_TRUE(CopyFileW(AfxWide((testing_support::ThisProgramFolder() + "RecordPlayerStub.exe").c_str()).c_str(),
                        AfxWide(program.c_str()).c_str(), FALSE));
  const HANDLE held = CreateFileA(program.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool started = StartRecordPlayer(nullptr);
  CloseHandle(held);
  EXPECT_FALSE(started);
  EXPECT_NE(Boxes().find(g_language.GetText("#0318") ? g_language.GetText("#0318") : "#0318"), std::string::npos)
      << Boxes();
}

}  // namespace
