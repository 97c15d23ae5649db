#pragma once
// The real record player built in process through its document template: a program folder and
// a current folder of the test's own (the program folder holds copies of the built language
// files), the application started as the program starts it, and closed again afterwards.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "app/QivPlayerApp.h"
#include "support/TempDir.h"

namespace qiv_test {

// The folder of the test program, where the build puts QivPlayer.exe and its files.
std::string BuildFolder();
// A language file (UTF-16 LE with its byte-order mark) of "key=text" lines in section config.
void WriteLanguageFile(const std::string& path, const std::wstring& lines);

// A path as the device SDK's journal shows it, with its backslashes escaped.
std::string Journalled(const std::string& path);

class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder);
  ~CurrentFolder();

 private:
  std::wstring saved_;
};

class QivPlayer : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testing_support::TempDir programFolder;
  testing_support::TempDir currentFolder;
  std::unique_ptr<CurrentFolder> inCurrentFolder;
  CQivPlayerApp app;
  CMainFrame* frame = nullptr;
};

}  // namespace qiv_test
