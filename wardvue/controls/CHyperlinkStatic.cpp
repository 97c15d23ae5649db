/*
 * Turns a static control into a link that opens its address. PreSubclassWindow sets everything up
 * once a window is attached; setters called earlier only store their values for it. Mouse moves
 * switch m_hover and hold the capture meanwhile, and CtlColor picks the text colour from m_hover
 * and m_visited at each paint. A click is reported to the parent first, then OpenLink tries the
 * shell and, failing that, the command registered for ".htm", and the result decides between the
 * visited state and an error box.
 */
#include "CHyperlinkStatic.h"

#include <shellapi.h>

#include <cstdio>

#include "seams/Launcher.h"

namespace {

// The default value of a key under root as UTF-8; false when the key cannot be opened or
// holds no text.
bool ReadDefaultText(HKEY root, const std::wstring& key, std::string* value) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  bool read = false;
  // The first query only asks for type and size, so that the buffer can be made to measure.
  if (RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0) {
    // Registry text may be stored without its terminator, so one more zero is kept behind it: 10
    // bytes give 6 characters, the last of them never written by the query.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]),
                         &bytes) == ERROR_SUCCESS) {
      // Cuts at the first zero, which drops both the stored terminator and the spare one.
      text.resize(wcsnlen(text.c_str(), text.size()));
      *value = AfxUtf8(text.c_str());
      read = true;
    }
  }
  RegCloseKey(handle);
  return read;
}

// A key of the classes as Windows merges them: the user's own classes first, then the
// machine's (Wine's HKEY_CLASSES_ROOT shows the machine's only).
bool ReadClassesText(const std::wstring& key, std::string* value) {
  return ReadDefaultText(HKEY_CURRENT_USER, L"Software\\Classes\\" + key, value) ||
         ReadDefaultText(HKEY_CLASSES_ROOT, key, value);
}

}  // namespace

// Windows sends the click and the colour request to the parent; reflection brings them back here,
// so the link needs no handlers in its dialog.
BEGIN_MESSAGE_MAP(CHyperlinkStatic, CStatic)
  ON_CONTROL_REFLECT(STN_CLICKED, &CHyperlinkStatic::OnClicked)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CHyperlinkStatic::~CHyperlinkStatic() {
  if (m_tooltip.m_hWnd) m_tooltip.DestroyWindow();
}

void CHyperlinkStatic::SetUrl(const char* address) {
  m_url = address ? address : "";
  if (m_hWnd) {
    FitWindow();
    // Tool 1 is the one PreSubclassWindow registered. The shown text stays as it is; only address
    // and tooltip change.
    if (m_tooltip.m_hWnd) m_tooltip.UpdateTipText(m_url, this, 1);
  }
}

void CHyperlinkStatic::SetLinkColors(COLORREF link, COLORREF visited, COLORREF hover) {
  m_linkColor = link;
  m_visitedColor = visited;
  // The system colour is looked up now and stored, so GetHoverColor returns a real colour and
  // never the -1.
  m_hoverColor = hover == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hover;
  if (m_hWnd) Invalidate();
}

void CHyperlinkStatic::SetVisitedState(BOOL visited) {
  m_visited = visited;
  if (m_hWnd) Invalidate();
}

void CHyperlinkStatic::SetHandCursor(HCURSOR cursor) {
  // The system's hand cursor is shared: it is never destroyed.
  m_cursor = cursor ? cursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND
}

void CHyperlinkStatic::SetUnderlined(BOOL underline) {
  m_underline = underline;
  if (m_hWnd) {
    RebuildFont();
    Invalidate();
  }
}

void CHyperlinkStatic::SetFitToText(BOOL fit) {
  m_fitToText = fit;
  // Switching the fit off leaves the window at its present size, as the earlier one is not kept.
  if (m_hWnd) FitWindow();
}

void CHyperlinkStatic::RebuildFont() {
  // Works on a copy of whatever font the window has now, so face and size given by the dialog
  // survive.
  HFONT current = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  if (!current) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW description{};
  if (!GetObjectW(current, sizeof description, &description)) return;
  // Written in both cases, because the current font may be an underlined one from an earlier call.
  description.lfUnderline = m_underline ? TRUE : FALSE;
  // The new font replaces the old one only once the window uses it.
  CFont font;
  if (!font.CreateFontIndirect(&description)) return;
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
  m_font.DeleteObject();
  // Detach empties the local object, whose destructor would otherwise delete the font the window
  // now uses.
  m_font.Attach(font.Detach());
}

void CHyperlinkStatic::FitWindow() {
  if (!m_fitToText || !m_hWnd) return;
  CRect rect;
  GetWindowRect(&rect);
  // A child is placed in its parent's client coordinates, while GetWindowRect gives the screen's;
  // the rectangle is converted as two points.
  HWND parent = ::GetParent(m_hWnd);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  CString text;
  GetWindowText(text);
  const std::wstring wide = AfxWide(text);
  HDC dc = ::GetDC(m_hWnd);
  // A fresh DC has the system font selected, so the control's own must go in before measuring.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  if (old) SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);

  const DWORD style = GetStyle();
  // Keeps the vertical centre: with height 40 and text height 13 the shift is 13, leaving 14,
  // since the division drops the odd pixel. Text taller than the window gives a negative shift and
  // enlarges it.
  if (style & SS_CENTERIMAGE) {
    const int shift = (rect.Height() - extent.cy) / 2;
    rect.top += shift;
    rect.bottom -= shift;
  } else {
    rect.bottom = rect.top + extent.cy;
  }
  // The alignments are values of one field, not separate bits, hence the mask and the comparison.
  const DWORD kind = style & SS_TYPEMASK;
  if (kind == SS_CENTER) {
    const int shift = (rect.Width() - extent.cx) / 2;
    rect.left += shift;
    rect.right -= shift;
  } else if (kind == SS_RIGHT) {
    rect.left = rect.right - extent.cx;
  } else {
    rect.right = rect.left + extent.cx;
  }
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHyperlinkStatic::PreSubclassWindow() {
  // Without SS_NOTIFY a static sends no STN_CLICKED and lets the mouse fall through to its parent.
  ModifyStyle(0, SS_NOTIFY);
  CString text;
  GetWindowText(text);
  // Text and address stand in for each other when one is missing; if both are empty, a click is
  // only reported.
  if (m_url.IsEmpty()) m_url = text;
  if (text.IsEmpty()) SetWindowText(m_url);
  // The font comes before the fit, which measures with it, and the fit before the tooltip, whose
  // area is the final client rectangle.
  RebuildFont();
  FitWindow();
  if (!m_cursor) SetHandCursor(nullptr);
  if (m_tooltip.Create(this)) {
    CRect client;
    GetClientRect(&client);
    m_tooltip.AddTool(this, m_url, &client, 1);
  }
  CStatic::PreSubclassWindow();
}

BOOL CHyperlinkStatic::PreTranslateMessage(MSG* msg) {
  m_tooltip.RelayEvent(msg);
  return CStatic::PreTranslateMessage(msg);
}

void CHyperlinkStatic::Redraw() {
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CHyperlinkStatic::OnClicked() {
  HWND parent = ::GetParent(m_hWnd);
  // Sent, not posted: the parent has finished with the command before anything is opened. Code and
  // lParam are 0, the form of a menu command.
  if (parent) ::SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  // Hover and capture end before the opening, so that an error box does not come up while this
  // window still holds the mouse.
  if (m_hover) {
    m_hover = FALSE;
    if (::GetCapture() == m_hWnd) ReleaseCapture();
    Invalidate();
  }
  // Without an address the click is only reported.
  if (!m_openOnClick || m_url.IsEmpty()) return;
  const INT_PTR result = OpenLink(m_url, SW_SHOW);
  if (result > 32) {
    SetVisitedState(TRUE);
  } else {
    SetVisitedState(FALSE);
    MessageBeep(MB_ICONWARNING);
    ShowOpenError(result);
  }
}

HBRUSH CHyperlinkStatic::CtlColor(CDC* dc, UINT) {
  COLORREF colour = m_linkColor;
  // Hover wins over visited, so an opened link still reacts to the mouse.
  if (m_hover) {
    colour = m_hoverColor;
  } else if (m_visited) {
    colour = m_visitedColor;
  }
  dc->SetTextColor(colour);
  dc->SetBkMode(TRANSPARENT);
  // A hollow stock brush lets the parent's background show, and nobody has to delete it.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CHyperlinkStatic::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_cursor) return FALSE;
  ::SetCursor(m_cursor);
  return TRUE;
}

void CHyperlinkStatic::OnMouseMove(UINT flags, CPoint point) {
  CStatic::OnMouseMove(flags, point);
  // The first move marks the entry and takes the capture; without it no move outside the window
  // would arrive and the hover colour would stay.
  if (!m_hover) {
    m_hover = TRUE;
    Redraw();
    SetCapture();
    return;
  }
  CRect client;
  GetClientRect(&client);
  // The right and bottom edges count as outside: in a client 60 wide, x = 60 ends the hover.
  if (!client.PtInRect(point)) {
    m_hover = FALSE;
    ReleaseCapture();
    Redraw();
  }
}

std::string CHyperlinkStatic::FallbackCommandLine(const std::string& registered,
                                                  const std::string& address) {
  // Unsigned, because the bytes of non-ASCII UTF-8 characters would be negative as signed char and
  // be refused as control characters.
  for (unsigned char c : address) {
    if (c <= ' ' || c == '"' || c == 0x7F) return std::string();
  }
  std::string command = registered;
  // The quoted form is looked for first; cutting at the bare %1 would leave its opening quote
  // behind. Whatever follows the placeholder is dropped too.
  const size_t quoted = command.find("\"%1\"");
  if (quoted != std::string::npos) {
    command.erase(quoted);
  } else {
    const size_t plain = command.find("%1");
    if (plain != std::string::npos) command.erase(plain);
  }
  return command + " " + address;
}

INT_PTR CHyperlinkStatic::OpenLink(const char* address, int show) {
  const std::string target = address ? address : "";
  const INT_PTR shellResult = seams::LaunchShellOpen("open", target.c_str(), show);
  if (shellResult > 32) return shellResult;
  std::string className;
  std::string registered;
  // Two steps: the extension names a class, and the class holds the open command. If either is
  // missing, the shell's own error is returned.
  if (!ReadClassesText(L".htm", &className)) return shellResult;
  if (!ReadClassesText(AfxWide(className.c_str()) + L"\\shell\\open\\command", &registered)) {
    return shellResult;
  }
  const std::string command = FallbackCommandLine(registered, target);
  if (command.empty()) return shellResult;
  return static_cast<INT_PTR>(seams::LaunchCommandLine(command.c_str(), show));
}

std::string CHyperlinkStatic::OpenErrorText(INT_PTR error) {
  const char* text = nullptr;
  switch (error) {
    case 0: text = "The operating system is out\nof memory or resources."; break;
    case SE_ERR_FNF: text = "The specified file was not found."; break;
    case SE_ERR_PNF: text = "The specified path was not found."; break;
    case SE_ERR_ACCESSDENIED:
      text = "The operating system denied\naccess to the specified file.";
      break;
    case SE_ERR_OOM: text = "There was not enough memory to complete the operation."; break;
    case ERROR_BAD_FORMAT:
      text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
      break;
    case SE_ERR_SHARE: text = "A sharing violation occurred. "; break;
    case SE_ERR_ASSOCINCOMPLETE: text = "The filename association is\nincomplete or invalid."; break;
    case SE_ERR_DDETIMEOUT:
      text = "The DDE transaction could not\nbe completed because the request timed out.";
      break;
    case SE_ERR_DDEFAIL: text = "The DDE transaction failed."; break;
    case SE_ERR_DDEBUSY:
      text = "The DDE transaction could not\nbe completed because other DDE transactions\n"
             "were being processed.";
      break;
    case SE_ERR_NOASSOC:
      text = "There is no application associated\nwith the given filename extension.";
      break;
    case SE_ERR_DLLNOTFOUND: text = "The specified dynamic-link library was not found."; break;
    default: break;
  }
  std::string message = "Unable to open hyperlink:\n\n";
  if (text) return message + text;
  // The longest int takes 11 characters, which makes 37 plus the terminator.
  char unknown[64];
  std::snprintf(unknown, sizeof unknown, "Unknown Error (%d) occurred.", static_cast<int>(error));
  return message + unknown;
}

void CHyperlinkStatic::ShowOpenError(INT_PTR error) {
  AfxMessageBox(OpenErrorText(error).c_str(), MB_ICONWARNING | MB_OK);
}
