/*
 * Sends message boxes through the application object when there is one, so an override of
 * DoMessageBox sees them, and shows them directly otherwise.
 */
#include "mfc/app/MessageBoxSeam.h"

#include "mfc/app/CWinApp.h"
#include "mfc/core/TextEdge.h"
#include "seams/Seams.h"

int AfxShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (seams::MessageBoxScripted()) return seams::ScriptedMessageBoxAnswer(text, type);
  return ::MessageBoxW(owner, AfxWide(text).c_str(), AfxWide(caption).c_str(), type);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, helpId);
  return AfxShowMessageBox(nullptr, text, "", type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(textId);
  // A helpId of -1, the default, means the text's own id serves as the help id.
  return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? textId : helpId);
}
