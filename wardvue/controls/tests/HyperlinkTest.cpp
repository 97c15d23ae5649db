// The hyperlink static: fitting to its text, its address taken from the text and the other way
// round, opening through the shell and, when the shell fails, through the program registered
// for ".htm" pages (seen on the launcher's log), and the error box when both fail.
#include <gtest/gtest.h>

#include <string>

#include "ControlHost.h"
#include "controls/CColorStatic.h"
#include "controls/CHyperlinkStatic.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"

namespace {

using namespace testing_support;

constexpr UINT kLinkId = 1301;

TEST(Hyperlink, FallbackCommandLineIsCutAtThePlaceholder) {
  struct Case {
    const char* registered;
    const char* address;
    const char* expected;
  };
  // The first two results have two blanks before the address: the one that stood before the
  // placeholder and the one added with the address. Without a placeholder there is only the added
  // one, and "-new" after a placeholder is lost.
  const Case cases[] = {
      {"\"C:\\Pages\\view.exe\" \"%1\"", "http://a.example/x",
       "\"C:\\Pages\\view.exe\"  http://a.example/x"},
      {"C:\\view.exe -nohome %1 -new", "http://b.example", "C:\\view.exe -nohome  http://b.example"},
      {"C:\\view.exe", "http://c.example", "C:\\view.exe http://c.example"},
      // Addresses that would change what the command line runs are never put on it.
      {"C:\\view.exe %1", "http://d.example/ -evil", ""},
      {"C:\\view.exe %1", "http://e.example/\"x", ""},
      {"C:\\view.exe %1", "http://f.example/\tx", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, CHyperlinkStatic::FallbackCommandLine(c.registered, c.address))
        << c.registered << " / " << c.address;
  }
}

TEST(Hyperlink, ErrorTextsNameTheCode) {
  // 31 and 2 are the plain numbers of SE_ERR_NOASSOC and SE_ERR_FNF.
  EXPECT_EQ("Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
            "filename extension.",
            CHyperlinkStatic::OpenErrorText(31));
  EXPECT_EQ("Unable to open hyperlink:\n\nThe specified file was not found.",
            CHyperlinkStatic::OpenErrorText(2));
  // 17 has no text of its own, so the message has to show the number.
  EXPECT_EQ("Unable to open hyperlink:\n\nUnknown Error (17) occurred.",
            CHyperlinkStatic::OpenErrorText(17));
}

// In the host's client coordinates, the same in which the tests give the original place.
CRect PlaceInParent(const CWnd& control) {
  CRect rect;
  control.GetWindowRect(&rect);
  ::MapWindowPoints(nullptr, ::GetParent(control.m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A plain static of the host, as a dialog template makes it, taken over by the link.
void AttachToStatic(CHyperlinkStatic& link, ControlHost& host, const wchar_t* text, DWORD style,
                    const RECT& place, UINT id) {
  // The font is set before the link takes over, because subclassing copies and measures the font
  // the window has at that moment.
  HWND control = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | style, place.left,
                                 place.top, place.right - place.left, place.bottom - place.top,
                                 host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                 nullptr, nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(link.SubclassWindow(control));
}

TEST(Hyperlink, FitsToItsTextKeepingTheEdgeItsAlignmentNames) {
  ControlHost host;
  CHyperlinkStatic right;
  AttachToStatic(right, host, L"Manual", SS_RIGHT, CRect(10, 10, 250, 60), kLinkId);
  const CRect fitted = PlaceInParent(right);
  // Right-aligned text keeps its right and top edges, while left and bottom move in to the text.
  EXPECT_EQ(250, fitted.right);
  EXPECT_EQ(10, fitted.top);
  EXPECT_GT(fitted.left, 100) << "narrowed to the text";
  EXPECT_LT(fitted.Height(), 40);
  EXPECT_EQ("Manual", std::string(right.GetUrl())) << "the text is the address";

  CHyperlinkStatic left;
  // There is no window yet, so the address is only stored; attaching then finds an empty text and
  // shows the address instead.
  left.SetUrl("http://wardvue.example/help");
  AttachToStatic(left, host, L"", 0, CRect(10, 80, 300, 120), kLinkId + 1);
  CString shown;
  left.GetWindowText(shown);
  EXPECT_EQ("http://wardvue.example/help", std::string(shown)) << "an empty text shows the address";
  const CRect leftFitted = PlaceInParent(left);
  EXPECT_EQ(10, leftFitted.left);
  EXPECT_LT(leftFitted.right, 300);
  // The static was made without this style; the link has to add it to get clicks.
  EXPECT_TRUE(left.GetStyle() & SS_NOTIFY);
}

// A ".htm" class of the test's own under HKCU\Software\Classes, removed afterwards.
class RegisteredPageProgram {
 public:
  // The same two steps OpenLink follows: the extension names the class, the class holds the
  // command. The user's classes are read before the machine's, so these entries win over an
  // installed program.
  explicit RegisteredPageProgram(const wchar_t* command) {
    SetDefault(L"Software\\Classes\\.htm", L"WvTestPage");
    SetDefault(L"Software\\Classes\\WvTestPage\\shell\\open\\command", command);
  }
  ~RegisteredPageProgram() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\WvTestPage");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\.htm");
  }

 private:
  static void SetDefault(const wchar_t* key, const wchar_t* value) {
    HKEY handle = nullptr;
    // ASSERT_EQ returns from the function it stands in, which works in a void helper but not in
    // the constructor itself.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE,
                                             nullptr, &handle, nullptr));
    // The size is in bytes and includes the terminator: the 10 characters of the class name make
    // 22.
    RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
  }
};

// Launches and message boxes are only logged while the object lives.
class ScriptedLaunches {
 public:
  // The shell's result is given as text: "42" stands for success, being above 32, and "31" for a
  // failure. The variables belong to the whole process, so only one such object may live at a
  // time.
  explicit ScriptedLaunches(const char* shellResult) {
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", launches().c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_SHELL_RESULT", shellResult);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxes().c_str());
  }
  ~ScriptedLaunches() {
    // Cleared before folder_ is destroyed, as members go after this body, so nothing is logged
    // into a removed folder.
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_SHELL_RESULT", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
  }
  std::string launches() const { return folder_.File("launches.log"); }
  std::string boxes() const { return folder_.File("boxes.log"); }

 private:
  TempDir folder_;
};

// A real click on the control; returns once the parent heard of it.
void ClickAndWait(CHyperlinkStatic& link, ControlHost& host) {
  // Compares with the earlier count, so the wait also works when the host has already recorded
  // messages.
  const size_t before = host.received.size();
  PostClick(link.m_hWnd, 3, 3);
  ASSERT_TRUE(WaitFor([&] {
    PumpLikeTheProgram();
    return host.received.size() > before;
  }));
  // Handles what is still waiting, so that the checks see a settled control.
  PumpLikeTheProgram();
}

TEST(Hyperlink, ClickOpensWithTheShellOrElseTheRegisteredPageProgram) {
  RegisteredPageProgram program(L"\"C:\\Pages\\view.exe\" \"%1\"");
  ControlHost host;
  CHyperlinkStatic link;
  link.SetUrl("http://wardvue.example/");
  AttachToStatic(link, host, L"Home", 0, CRect(10, 10, 200, 40), kLinkId);

  {
    // Above 32 the shell has done it, so the log must hold a single line and no program start.
    ScriptedLaunches launches("42");
    host.received.clear();
    ClickAndWait(link, host);
    // The trailing 5 is SW_SHOW, which OnClicked passes on.
    EXPECT_EQ("shell\topen\thttp://wardvue.example/\t5\n", ReadFileBytes(launches.launches()));
    EXPECT_TRUE(link.IsVisited());
    ASSERT_FALSE(host.received.empty());
    // The last message is the link's own report, whose wParam is the bare control id.
    EXPECT_EQ(static_cast<WPARAM>(kLinkId), host.received.back().wParam);
  }
  // Reset, so that the visited state checked after the second click can only come from that click.
  link.SetVisitedState(FALSE);
  {
    // 31 is a failure, so the registered program is started next, with the command cut at its
    // quoted placeholder.
    ScriptedLaunches launches("31");
    ClickAndWait(link, host);
    EXPECT_EQ("shell\topen\thttp://wardvue.example/\t5\n"
              "exec\t\"C:\\Pages\\view.exe\"  http://wardvue.example/\t5\n",
              ReadFileBytes(launches.launches()));
    // The fallback's result replaces the shell's, so the link counts as opened and no box appears.
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ("", ReadFileBytes(launches.boxes()));
  }
}

TEST(Hyperlink, FailedOpenShowsTheErrorAndLeavesTheLinkUnvisited) {
  RegisteredPageProgram program(L"C:\\Pages\\view.exe %1");
  ControlHost host;
  CHyperlinkStatic link;
  link.SetUrl("http://wardvue.example/a b");  // a blank: never put on a command line
  AttachToStatic(link, host, L"Broken", 0, CRect(10, 10, 200, 40), kLinkId);
  // Set beforehand to show that a failed open clears the state and does not merely leave it alone.
  link.SetVisitedState(TRUE);
  ScriptedLaunches launches("31");
  host.received.clear();
  ClickAndWait(link, host);
  // No program start follows: the blank makes the fallback's command line empty, and OpenLink
  // returns the shell's 31, which the box then explains.
  EXPECT_EQ("shell\topen\thttp://wardvue.example/a b\t5\n", ReadFileBytes(launches.launches()));
  EXPECT_FALSE(link.IsVisited());
  EXPECT_EQ(CHyperlinkStatic::OpenErrorText(31) + "\n", ReadFileBytes(launches.boxes()));
  ASSERT_FALSE(host.received.empty()) << "the parent hears of the click all the same";
  EXPECT_EQ(static_cast<WPARAM>(kLinkId), host.received.back().wParam);
}

TEST(ColorStatic, BlackWithGreenTextAndEmptyOwnerFields) {
  ControlHost host;
  CColorStatic window;
  // Checked before the window exists, so these values come from construction alone; the first and
  // last characters stand for the whole buffer.
  EXPECT_EQ(0, window.m_state);
  EXPECT_EQ('\0', window.m_text[0]);
  EXPECT_EQ('\0', window.m_text[CColorStatic::kTextSize - 1]);
  ASSERT_TRUE(window.Create("WWWWWWWW", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 4445));
  window.UpdateWindow();
  const Capture pixels = CaptureWindow(window.m_hWnd);
  // Far right of and below the text, so only the background can be here.
  EXPECT_EQ(0x000000u, pixels.At(150, 80)) << "background";
  bool green = false;
  // One pixel of pure green is enough, since the edges of letters may be blended with the black.
  for (int y = 0; y < 20 && !green; ++y) {
    for (int x = 0; x < 100 && !green; ++x) green = pixels.At(x, y) == 0x00FF00u;
  }
  EXPECT_TRUE(green) << "its own text";
}

}  // namespace
