/*
 * Shows a message box, or, when scripted, answers from text and type alone.
 */
#include "seams/LibraryMessageBox.h"

#include "seams/Seams.h"

int ShowLibraryMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (seams::MessageBoxScripted()) return seams::ScriptedMessageBoxAnswer(text, type);
  return MessageBoxA(owner, text, caption, type);
}
