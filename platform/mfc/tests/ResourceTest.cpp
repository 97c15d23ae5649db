// The resource chain: the program's resources first, then every registered library; a
// library's own resources first while it is made current.
#include <gtest/gtest.h>

#include "mfc/MfcWindows.h"
#include "support/WindowDriver.h"
#include "TestIds.h"

extern "C" __declspec(dllimport) HINSTANCE TestLibraryModule();

namespace {

using namespace testing_support;

CString Load(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

TEST(Resources, TheProgramComesFirstThenTheLibraries) {
  EXPECT_STREQ(Load(IDS_SHARED), "from the program");
  EXPECT_STREQ(Load(IDS_LIBRARY_ONLY), "only in the library");
  EXPECT_STREQ(Load(IDS_CHINESE), "摄像机 通道");
  // The string starts with text so that the checks below show a failed load empties it rather than
  // leaving it alone.
  CString missing = "kept?";
  EXPECT_FALSE(missing.LoadString(4321));
  EXPECT_TRUE(missing.IsEmpty());
}

TEST(Resources, ALibraryMadeCurrentFindsItsOwnFirst) {
  {
    // The inner block sets how long the library stays current: once this object goes out of scope
    // the program's handle is back, which the checks after the block confirm.
    CResourceSwitch library(TestLibraryModule());
    EXPECT_EQ(AfxGetResourceHandle(), TestLibraryModule());
    EXPECT_STREQ(Load(IDS_SHARED), "from the library");
    EXPECT_STREQ(Load(IDS_CHINESE), "摄像机 通道");  // still found in the program
  }
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  EXPECT_STREQ(Load(IDS_SHARED), "from the program");
}

TEST(Resources, ADialogOfALibraryRunsFromItsTemplate) {
  CDialog dialog(IDD_LIBRARY);
  std::string caption;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    // The caption is copied while the window still exists; the click that follows ends DoModal
    // with IDOK.
    caption = GetText(window);
    ClickButton(Item(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, "Library dialog");
}

TEST(MessageBoxes, ScriptedAnswersComeInOrderThenTheDefaultButton) {
  // Answers are used up in order and may be names or numbers: "6" is the value of IDYES. After the
  // third, MB_DEFBUTTON2 makes No the default, and MB_OKCANCEL falls to OK.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "no,yes,6");
  EXPECT_EQ(AfxMessageBox("删除?", MB_YESNO), IDNO);
  EXPECT_EQ(AfxMessageBox("again", MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox("third", MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox("default", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(AfxMessageBox("default", MB_OKCANCEL), IDOK);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
}

}  // namespace
