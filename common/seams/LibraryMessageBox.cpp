#include "seams/LibraryMessageBox.h"

#include <cstdio>

#include "seams/Seams.h"

int ShowLibraryMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string log = seams::MessageBoxLogPath();
  if (log.empty()) return MessageBoxA(owner, text, caption, type);
  if (FILE* file = std::fopen(log.c_str(), "ab")) {
    std::fprintf(file, "%s\n", text ? text : "");
    std::fclose(file);
  }
  return IDOK;
}
