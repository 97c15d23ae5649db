#pragma once
// A static text of a dialog shown as a link: underlined in the link colour, the hover colour
// under the mouse and the visited colour once opened, with a hand cursor and the address as
// tooltip. A click tells the parent (a command of the control's id) and opens the address with
// the shell, or with the program registered for ".htm" pages when the shell cannot.
//
// Texts are UTF-8. Opening goes through the suite's launcher.
#include <windows.h>

#include <string>

#include "mfc/MfcWindows.h"

class CHyperlinkStatic : public CStatic {
 public:
  CHyperlinkStatic() = default;
  ~CHyperlinkStatic() override;
  CHyperlinkStatic(const CHyperlinkStatic&) = delete;
  CHyperlinkStatic& operator=(const CHyperlinkStatic&) = delete;

  void SetUrl(const char* address);
  CString GetUrl() const { return m_url; }
  // A hover colour of (COLORREF)-1 is the system highlight colour.
  void SetLinkColors(COLORREF link, COLORREF visited, COLORREF hover);
  COLORREF GetLinkColor() const { return m_linkColor; }
  COLORREF GetVisitedColor() const { return m_visitedColor; }
  COLORREF GetHoverColor() const { return m_hoverColor; }
  void SetVisitedState(BOOL visited);
  BOOL IsVisited() const { return m_visited; }
  // Null: the system's hand cursor.
  void SetHandCursor(HCURSOR cursor);
  HCURSOR GetHandCursor() const { return m_cursor; }
  void SetUnderlined(BOOL underline);
  BOOL IsUnderlined() const { return m_underline; }
  void SetFitToText(BOOL fit);
  BOOL IsFitToText() const { return m_fitToText; }
  void FitWindow();
  BOOL IsHovering() const { return m_hover; }

  // The shell's result for the address, or the fallback program's; above 32 is success.
  static INT_PTR OpenLink(const char* address, int show);
  static void ShowOpenError(INT_PTR error);
  // The error box's text for a result of OpenLink.
  static std::string OpenErrorText(INT_PTR error);
  // The fallback's command line: the registered command cut at its "%1" placeholder (a quoted
  // one with its quote), then a blank and the address. Empty when the address holds a blank,
  // a quote or a control character, which would change what the command line runs.
  static std::string FallbackCommandLine(const std::string& registered, const std::string& address);

 protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  void OnClicked();
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

  void RebuildFont();
  void Redraw();

  COLORREF m_linkColor = RGB(0, 0, 238);
  COLORREF m_visitedColor = RGB(85, 26, 139);
  COLORREF m_hoverColor = RGB(255, 92, 0);
  BOOL m_hover = FALSE;
  BOOL m_visited = FALSE;
  BOOL m_underline = TRUE;
  BOOL m_fitToText = TRUE;
  BOOL m_openOnClick = TRUE;
  CString m_url;
  CFont m_font;
  HCURSOR m_cursor = nullptr;
  CToolTipCtrl m_tooltip;
};
