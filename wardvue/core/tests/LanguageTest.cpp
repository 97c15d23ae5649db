// The language table: "LangWard.ini" read in memory, the built-in copy when it is missing,
// texts used as formats, window and menu translation, and the series names made from it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "helpers/ClientHelpers.h"
#include "language/CLanguage.h"
#include "language/SeriesNames.h"
#include "mfc/core/TextEdge.h"
#include "mfc/gdi/CMenu.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

// A language file as UTF-16 LE, with or without its byte-order mark.
std::string Utf16File(const std::string& utf8, bool mark = true) {
  // The conversion reads a C string, so text behind an embedded NUL would be left out; broken or
  // NUL-holding bytes are therefore appended by the tests themselves.
  const std::wstring wide = AfxWide(utf8.c_str());
  std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
  // Windows keeps wchar_t as two little-endian bytes, so copying the memory gives UTF-16 LE: "#"
  // becomes 23 00. The size counts characters, hence the doubling, and no terminator is written.
  bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  return bytes;
}

// Each test has its own empty folder and its own table, so a file written by one test cannot reach
// another.
class LanguageTest : public ::testing::Test {
 protected:
  CLanguage& Loaded(const std::string& fileBytes) {
    // A second call in the same test puts a new file in place of the old one and loads it into the
    // same object, so a test can step through several files.
    EXPECT_TRUE(WriteFileBytes(dir_.File("LangWard.ini"), fileBytes));
    return LoadedAsIs();
  }
  CLanguage& LoadedAsIs() {
    // The prefix must be set before the texts are asked for: the table is built with '$', and with
    // that prefix the "#" keys of these tests would not count as keys.
    language_.SetPrefix('#');
    // Load succeeds even when the folder holds no such file, because the built-in copy then
    // serves; it fails for an empty folder or file name.
    EXPECT_TRUE(language_.Load(dir_.Path().c_str(), "LangWard.ini", 285, 2));
    return language_;
  }
  TempDir dir_;
  CLanguage language_{'$'};
};

TEST_F(LanguageTest, FileTextsAreTrimmedAndKeyedWhole) {
  // Spaces around the key and the text go, a line without "=" is skipped, and a section other than
  // [Lang] is not read. A "//" drops its line even behind a text: "#0183=a // b" gives the
  // built-in sentence, not "a".
  CLanguage& language = Loaded(Utf16File(
      "[Lang]\r\nName=Deutsch\r\n#0157  =  Information\r\n// #0182=Frage\r\n#0183=a // b\r\n"
      "#0240=Fehler\r\n#0240=Lesefehler\r\nnoequals\r\n$0001=other prefix\r\n"
      "#0238=\xE7\x9B\x91\xE6\x8E\xA7\xE7\xB3\xBB\xE7\xBB\x9F\r\n[Other]\r\n#0300=elsewhere\r\n"));
  EXPECT_STREQ(language.GetText("#0157"), "Information");
  EXPECT_STREQ(language.GetText("#0240"), "Lesefehler");  // a later line replaces an earlier one
  // The file holds UTF-16 but texts come back as UTF-8: these four characters take 8 bytes in the
  // file and 12 here.
  EXPECT_STREQ(language.GetText("#0238"), "\xE7\x9B\x91\xE6\x8E\xA7\xE7\xB3\xBB\xE7\xBB\x9F");
  // Lines the file leaves out or comments out keep the built-in English.
  EXPECT_STREQ(language.GetText("#0182"), "Inquiry");
  EXPECT_STREQ(language.GetText("#0183"), "Would you like to stop the video of all devices?");
  EXPECT_STREQ(language.GetText("#0300"), "Login");
  EXPECT_EQ(language.GetText("#0376"), nullptr) << "a key neither the file nor the copy gives";
  // The line stands in [Lang], but its key does not begin with the prefix now set.
  EXPECT_EQ(language.GetText("$0001"), nullptr);
  EXPECT_EQ(language.GetText(nullptr), nullptr);
  EXPECT_STREQ(language.GetName(), "Deutsch");
  // Switched off, the table hands each key back as its own text, even one that the file
  // translates.
  language.SetOn(0);
  EXPECT_STREQ(language.GetText("#0157"), "#0157");
}

// Whatever a damaged file does not give readably shows in English, as without a file; what it
// does give still shows.
TEST_F(LanguageTest, ADamagedFileFallsBackToTheBuiltInEnglishKeyByKey) {
  const std::string good = Utf16File("[Lang]\r\n#0157=Hinweis\r\n#0182=Frage\r\n#0240=Lesefehler\r\n");
  std::string loneSurrogate = Utf16File("[Lang]\r\n#0157=Hinweis\r\n#0182=Fr");
  // The bytes 00 D8 are the unit D800, half of a surrogate pair with no partner behind it. The
  // length is given because the first byte is a NUL, and the rest of the line is added without a
  // second mark.
  loneSurrogate += std::string("\x00\xD8", 2) + Utf16File("ge\r\n", false);
  // The cut case ends five bytes after the start of "2=": '2' and '=' take two bytes each and one
  // byte of 'F' remains. The line before it is whole, so "Hinweis" still shows while "#0182" falls
  // back.
  struct Case {
    const char* name;
    std::string bytes;
    const char* info;      // #0157
    const char* question;  // #0182
  } cases[] = {
      {"empty", "", "Information", "Inquiry"},
      {"mark only", "\xFF\xFE", "Information", "Inquiry"},
      {"cut inside a line, on an odd byte", good.substr(0, good.find(std::string("2\0=", 3)) + 5), "Hinweis", "Inquiry"},
      {"UTF-8 without a mark", "[Lang]\r\n#0157=Hinweis\r\n", "Information", "Inquiry"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[Lang]\r\n#0157=Hinweis\r\n", "Information", "Inquiry"},
      {"garbage", std::string("\x13\x9A\x00\xFF\x7F\x01\xC8", 7), "Information", "Inquiry"},
      {"garbage behind the mark", std::string("\xFF\xFE\x13\x9A\x00\xD8\x7F\x01\x0A\x00\xC8\x00", 12),
       "Information", "Inquiry"},
      {"a broken UTF-16 character", loneSurrogate, "Hinweis", "Inquiry"},
      {"a control character", Utf16File("[Lang]\r\n#0157=Hin\x01weis\r\n#0182=Frage\r\n"), "Information", "Frage"},
      {"an empty text", Utf16File("[Lang]\r\n#0157=\r\n#0182=Frage\r\n"), "Information", "Frage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same object is loaded for each case, so a text left from the case before would show:
    // "Hinweis" from the cut file must be gone when the next file gives nothing readable.
    CLanguage& language = Loaded(c.bytes);
    EXPECT_STREQ(language.GetText("#0157"), c.info);
    EXPECT_STREQ(language.GetText("#0182"), c.question);
    // No case gives this key intact, the cut one losing it with the end of the file, so it has to
    // come from the built-in copy each time.
    EXPECT_STREQ(language.GetText("#0240"), "Failed reading system settings.");
  }
  EXPECT_FALSE(language_.Load("", "LangWard.ini", 285, 2));
  EXPECT_FALSE(language_.Load(dir_.Path().c_str(), "", 285, 2));
}

// No file is written here, so Load meets an empty folder. A key that the copy lacks gives null,
// while the missing language name gives an empty string.
TEST_F(LanguageTest, WithoutTheFileTheBuiltInCopyServes) {
  CLanguage& language = LoadedAsIs();
  EXPECT_STREQ(language.GetText("#0240"), "Failed reading system settings.");
  EXPECT_STREQ(language.GetText("#0157"), "Information");
  EXPECT_STREQ(language.GetText("#0238"), "Wardvue Station");
  EXPECT_EQ(language.GetText("#Dev_B"), nullptr);
  EXPECT_EQ(language.GetText("#0376"), nullptr);  // nothing of #0325 to #0389
  EXPECT_STREQ(language.GetText("#0430"), "This address cannot be opened as a web page.");
  EXPECT_STREQ(language.GetText("#0431"), "The device record could not be removed.");
  EXPECT_STREQ(language.GetName(), "");          // the copy's "name" is not "Name"
}

// A translated format is used with arguments chosen for the built-in one, so a conversion of
// another kind would read the wrong argument. GetFormat keeps the translation when kinds, order
// and number agree, and otherwise returns the built-in text.
TEST_F(LanguageTest, TranslatedFormatsKeepTheBuiltInConversions) {
  CLanguage& language = Loaded(Utf16File(
      "[Lang]\r\n#0258=IP local : %s\r\n#0259=Date %d\r\n#0289=Fen\xC3\xAAtre %d (%s)\r\n"
      "#0246=%s FPS\r\n#0247=FR %.1f\r\n#0176=%n\r\n#0204=%%s %s %d\r\n#0269=%d-%d %s\r\n"));
  struct Case {
    const char* key;
    const char* want;
  } cases[] = {
      {"#0258", "IP local : %s"},                 // same conversion: the translation
      {"#0259", "Login date: %s"},                // %d for %s: the built-in text
      {"#0289", "Fen\xC3\xAAtre %d (%s)"},        // %d then %s as built in
      {"#0246", "FR:%dFPS BR:%dkbps"},            // one conversion fewer
      {"#0247", "FR %.1f"},                       // precision may differ, the kind may not
      {"#0176", "The following day has existed for:\\n%s"},  // %n is never used
      {"#0204", "%%s %s %d"},                     // %% takes no argument
      {"#0269", "'siren sound duration' should be within %d--%d."},  // one too many
      {"#0278", "Would you like to delete the snapshot of %s?"},     // untranslated
  };
  for (const Case& c : cases) EXPECT_STREQ(language.GetFormat(c.key), c.want) << c.key;
}

// The result spells the arguments a format takes, in order. Flags, width and precision drop out,
// size prefixes stay, and the integer conversions share "i": "%-08.3lf|%5lu" gives "lf" and "li".
// A "*" takes an int of its own, so "%*d" gives "ii". "%n", an unknown letter or a lone "%" at the
// end gives "!".
TEST(FormatConversions, ReadEachArgumentKind) {
  struct Case {
    const char* format;
    const char* want;
  } cases[] = {
      {"plain", ""},       {"%d%%%s", "is"},     {"%-08.3lf|%5lu", "lfli"},
      {"%*d", "ii"},       {"%I64d %p", "I64ip"}, {"%n", "!"},
      {"%y", "!"},         {"100%", "!"},         {"%c%x%X%o%g", "iiiif"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatConversions(c.format), c.want) << c.format;
}

// A key's text may write "\t" for the tab before a shortcut; keys the language lacks stay
// readable as keys instead of leaving an empty item.
TEST_F(LanguageTest, MenuLabelsShowTheirKeysTextsWithTabs) {
  // The doubled backslash puts a backslash and a "t" into the file, two characters that the label
  // function turns into one tab.
  CLanguage& language = Loaded(Utf16File(
      "[Lang]\r\n#0134=L\xC3\xB6schen\\tEntf\r\n#0135=Alle\r\n#0136=a\\tb\\tc\r\n"));
  struct Case {
    const char* label;
    const char* want;
  } cases[] = {
      {"#0134", "L\xC3\xB6schen\tEntf"}, {"#0136", "a\tb\tc"}, {"#0135", "Alle"},
      {"#9999", "#9999"},                 {"Plain\\tx", "Plain\\tx"},  // not a key: as written
      {"$0135", "$0135"},                 {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(MenuLabelText(c.label, language), c.want) << c.label;

  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, 120, "#0134");
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING | MF_GRAYED, 32809, "#0135");
  popup.AppendMenu(MF_STRING, 7, "#9999");
  // The default item is set by position here and read back by identifier below, so position 0 has
  // to come back as 120.
  ASSERT_TRUE(popup.SetDefaultItem(0, TRUE));
  TranslateMenuLabels(&popup, language);
  const char* want[] = {"L\xC3\xB6schen\tEntf", "", "Alle", "#9999"};
  for (int i = 0; i < 4; ++i) {
    CString text;
    // Reading by position reaches the separator too, which has no identifier and gives an empty
    // text.
    popup.GetMenuString(i, text, MF_BYPOSITION);
    EXPECT_STREQ(text, want[i]) << i;
  }
  // New labels must not cost an item its other properties: the default mark, the separator type
  // and the grey state are checked after the translation.
  EXPECT_EQ(GetMenuDefaultItem(popup, FALSE, 0), 120u);
  EXPECT_TRUE(popup.GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(popup.GetMenuState(32809, MF_BYCOMMAND) & MF_GRAYED);
}

// A dialog box (class #32770) with a caption and three child controls, shown.
class ShownDialog {
 public:
  explicit ShownDialog(const wchar_t* caption) {
    dialog_ = CreateWindowExW(0, L"#32770", caption, WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    // The tests use the children by index: 0 has a key without a text, 1 has plain text and 2 has
    // a key with a text.
    for (const wchar_t* text : {L"#9999", L"Plain", L"#0157"}) {
      children_.push_back(CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, dialog_,
                                          nullptr, nullptr, nullptr));
    }
  }
  // Destroying the dialog destroys its children as well, so their handles need no release of their
  // own.
  ~ShownDialog() { DestroyWindow(dialog_); }
  HWND Window() const { return dialog_; }
  static std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }
  std::vector<HWND> children_;

 private:
  HWND dialog_;
};

TEST_F(LanguageTest, TranslateWindowReplacesKeysOfTheWindowAndItsChildren) {
  // The built-in copy has no "#0376", so a translated caption can have come from the file alone.
  CLanguage& language = Loaded(Utf16File("[Lang]\r\n#0157=\xE6\x8F\x90\xE7\xA4\xBA\r\n#0376=\xC3\x80 propos\r\n"));
  ShownDialog dialog(L"#0376");
  ASSERT_TRUE(IsWindowVisible(dialog.Window()));
  language.TranslateWindow(dialog.Window(), TRUE);
  // The window holds UTF-16, so the two UTF-8 bytes C3 80 must arrive as the single character
  // U+00C0.
  EXPECT_EQ(ShownDialog::TextOf(dialog.Window()), L"\u00C0 propos");
  EXPECT_EQ(ShownDialog::TextOf(dialog.children_[0]), L"");  // unknown key: empty
  EXPECT_EQ(ShownDialog::TextOf(dialog.children_[1]), L"Plain");
  EXPECT_EQ(ShownDialog::TextOf(dialog.children_[2]), L"\u63D0\u793A");

  ShownDialog untouchedCaption(L"#0376");
  // With FALSE the caption keeps its key while the children are still translated.
  language.TranslateWindow(untouchedCaption.Window(), FALSE);
  EXPECT_EQ(ShownDialog::TextOf(untouchedCaption.Window()), L"#0376");
  EXPECT_EQ(ShownDialog::TextOf(untouchedCaption.children_[2]), L"\u63D0\u793A");
}

TEST_F(LanguageTest, SeriesNamesComeFromTheTable) {
  // H and L share a name on purpose: letter to name works for both, but name to letter can give
  // just one of them.
  LoadSeriesNames(Loaded(Utf16File("[Lang]\r\n#Dev_A=All\r\n#Dev_B=Bullet\r\n#Dev_H=Dome\r\n#Dev_L=Dome\r\n")));
  CString name;
  struct Case {
    char letter;
    const char* want;
  } names[] = {{'A', "All"}, {'B', "Bullet"}, {'H', "Dome"}, {'L', "Dome"}, {'Q', ""}, {'M', ""}, {0, ""}};
  for (const auto& c : names) {
    // The same string is passed each time and still holds "Dome" when 'Q' is asked for, so a
    // letter without a name has to empty it.
    SeriesLetterToName(c.letter, name);
    EXPECT_STREQ(name, c.want) << c.letter;
  }
  EXPECT_EQ(SeriesNameToLetter("Bullet"), 'B');
  EXPECT_EQ(SeriesNameToLetter("Dome"), 'H');  // the earlier of two alike
  EXPECT_EQ(SeriesNameToLetter("dome"), 0);
  EXPECT_EQ(SeriesNameToLetter(""), 'Q');      // the first empty name
  EXPECT_EQ(SeriesNameToLetter(nullptr), 0);

  // Loading again replaces the names: 'A' was "All" before and is empty now, which makes it the
  // first match for an empty name.
  LoadSeriesNames(Loaded(Utf16File("[Lang]\r\n")));
  EXPECT_EQ(SeriesNameToLetter(""), 'A');      // an empty table: every name empty
}

}  // namespace
