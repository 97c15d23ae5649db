/*
 * Turns language keys into display text and shows the catalogue's message boxes. Each text
 * function looks its key up in g_language, falls back to the key itself, fills in the arguments
 * and then converts line breaks; the message boxes take their captions from Text.
 */
#include "CatalogueText.h"

#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"

namespace catalogue {

namespace {

CString WithLineBreaks(CString text) {
  text.Replace("\\n", "\r\n");
  return text;
}

// The translation as a format, or the key itself when the table has no text for it.
CString FormatOf(const char* key) {
  // A key holds no percent sign, so formatting it drops the arguments: "#0428" with 3 gives
  // "#0428".
  return g_language.GetText(key) ? g_language.GetFormat(key) : CString(key);
}

}  // namespace

CString Text(const char* key) {
  const char* text = g_language.GetText(key);
  return WithLineBreaks(text ? text : key);
}

CString FormatText(const char* key, const char* argument) {
  CString text;
  text.Format(FormatOf(key), argument ? argument : "");
  return WithLineBreaks(text);
}

CString FormatText(const char* key, int argument) {
  CString text;
  text.Format(FormatOf(key), argument);
  return WithLineBreaks(text);
}

CString FormatText(const char* key, int first, int second) {
  CString text;
  text.Format(FormatOf(key), first, second);
  return WithLineBreaks(text);
}

void ShowRefusal(HWND owner, const CString& text) {
  ClientMessageBox(owner, text, Text("#0157"), MB_OK | MB_ICONINFORMATION);
}

bool AskYesNo(HWND owner, const CString& text) {
  return ClientMessageBox(owner, text, Text("#0182"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool IsPageDialogKey(HWND page, const MSG* msg) {
  // Key messages go to the focused control, so the page's children count too; IsChild is false for
  // the page itself, hence the separate comparison.
  return msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
         (msg->hwnd == page || IsChild(page, msg->hwnd));
}

void TranslateTexts(HWND window) { g_language.TranslateWindow(window, TRUE); }

}  // namespace catalogue
