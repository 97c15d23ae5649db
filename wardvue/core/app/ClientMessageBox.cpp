/*
 * Passes the client's boxes on to the library's box function.
 */
#include "app/ClientMessageBox.h"

#include "seams/LibraryMessageBox.h"

int ClientMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  return ShowLibraryMessageBox(owner, text, caption, style);
}
