// A program that crashes the way the client would ("crash" argument), with the client's crash
// filter installed: the filter writes the dump into the current folder and starts
// "Wardboot.exe" of the program's folder. Without the argument it stands for a client that
// starts well: it notes its start in "ran.txt" in the current folder and ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/CrashDumpFilter.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "crash") != 0) {
    if (FILE* note = std::fopen("ran.txt", "wb")) std::fclose(note);
    return 0;
  }
  GetAppDirectory(g_appDir);
  SetUnhandledExceptionFilter(CrashDumpFilter);
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
