// The language: which file the current folder chooses, texts read from the program folder,
// missing keys, and values written into a language file that did not exist.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "app/PlayerLang.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"
#include "views/PlayCtrlView.h"
#include "views/PlayListView.h"
#include "views/TitleView.h"

namespace {

using namespace qiv_test;
using testing_support::TempDir;

TEST(QivLanguage, TheCurrentFolderChoosesTheFileChineseFirst) {
  struct Case {
    bool chinese, english;
    int language;
  };
  for (const Case& c : {Case{true, true, 0}, Case{false, true, 1}, Case{false, false, 0}}) {
    TempDir folder;
    if (c.chinese) WriteLanguageFile(folder.File("QivPlayer_cn.ini"), L"");
    if (c.english) WriteLanguageFile(folder.File("QivPlayer_en.ini"), L"");
    g_playerLang.SetLanguage(c.language == 0 ? 1 : 0);  // the opposite, so a choice must be made
    CurrentFolder in(folder.Path());
    CQivPlayerApp::ChooseLanguage();
    EXPECT_EQ(g_playerLang.GetLanguage(), c.language) << c.chinese << c.english;
  }
}

TEST(QivLanguage, TextsComeFromTheProgramFolderAndMissingOnesAreEmpty) {
  TempDir program;
  WriteLanguageFile(program.File("QivPlayer_cn.ini"), L"#0019=\x6700\x5C0F\x5316\r\n");
  WriteLanguageFile(program.File("QivPlayer_en.ini"), L"#0019=Minimise\r\n#0023=Player\r\n");
  g_playerLang.SetProgramFolder(program.Path().c_str());
  g_playerLang.SetLanguage(CPlayerLang::kChinese);
  EXPECT_STREQ(g_playerLang.GetText("#0019"), "最小化");
  EXPECT_STREQ(g_playerLang.GetText("#0030"), "");
  // A file without "#0023": a blank and the version.
  EXPECT_STREQ(CTitleView::TitleText(), " V1.13.08.01");
  g_playerLang.SetLanguage(CPlayerLang::kEnglish);
  EXPECT_STREQ(g_playerLang.GetText("#0019"), "Minimise");
  EXPECT_STREQ(CTitleView::TitleText(), "Player V1.13.08.01");
}

TEST(QivLanguage, AValueWrittenToAMissingFileKeepsAnyLanguage) {
  TempDir program;
  g_playerLang.SetProgramFolder(program.Path().c_str());
  g_playerLang.SetLanguage(CPlayerLang::kEnglish);
  ASSERT_TRUE(g_playerLang.WriteValue("PlayPath", "Path", "D:\\录像\\Record\\"));
  const std::string bytes = testing_support::ReadFileBytes(program.File("QivPlayer_en.ini"));
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_STREQ(g_playerLang.ReadValue("PlayPath", "Path"), "D:\\录像\\Record\\");
}

// A record folder chosen near the longest path the folder chooser gives gets "\Record\" on top;
// what is saved is read back whole.
TEST(QivLanguage, ALongSavedFolderIsReadBackWhole) {
  TempDir program;
  g_playerLang.SetProgramFolder(program.Path().c_str());
  g_playerLang.SetLanguage(CPlayerLang::kEnglish);
  for (size_t length : {255u, 256u, 300u, 1000u}) {
    const std::string folder = "D:\\" + std::string(length - 3, 'a');
    ASSERT_TRUE(g_playerLang.WriteValue("PlayPath", "Path", folder.c_str()));
    EXPECT_STREQ(g_playerLang.ReadValue("PlayPath", "Path"), folder.c_str()) << length;
  }
}

// Started from a folder that holds neither file, the player is Chinese and reads the Chinese
// file of its own folder: template texts, the form's font and the file's texts all show.
TEST_F(QivPlayer, StartsInChineseFromAForeignFolder) {
  EXPECT_EQ(g_playerLang.GetLanguage(), CPlayerLang::kChinese);
  CPlayListView* list = frame->GetPlayList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(testing_support::GetText(testing_support::Item(list->m_hWnd, 1032)), "目录：");
  EXPECT_EQ(testing_support::GetText(testing_support::Item(list->m_hWnd, 1025)), "按通道播放");
  EXPECT_STREQ(CTitleView::TitleText(), "录像播放器 V1.13.08.01");
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(list->m_hWnd, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  ASSERT_TRUE(GetObjectW(font, sizeof(face), &face));
  EXPECT_STREQ(face.lfFaceName, L"宋体");
  EXPECT_EQ(testing_support::GetText(testing_support::Item(frame->GetPlayControls()->m_hWnd, 1004)),
            "播放");

  // The font the texts ask for draws Chinese characters, not boxes.
  HDC dc = GetDC(list->m_hWnd);
  HGDIOBJ old = SelectObject(dc, font);
  WORD glyphs[5] = {};
  EXPECT_EQ(GetGlyphIndicesW(dc, L"按通道播放", 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 5u);
  for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);
  SelectObject(dc, old);
  ReleaseDC(list->m_hWnd, dc);
}

}  // namespace
