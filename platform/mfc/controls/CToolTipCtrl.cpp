/*
 * Creates a tooltip window and manages the tools registered with it through TTM_ messages. A tool
 * is identified by its window and id together, and the Tool helper builds that key for adding,
 * changing, reading and deleting, so the same pair must be passed each time. Texts are widened
 * going in and turned into UTF-8 coming out.
 */
#include "mfc/controls/CToolTipCtrl.h"

#include <string>

#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// With toolId 0 the tool is the whole window: TTF_IDISHWND says that uId holds a window handle.
// With another id, say 5, uId is 5 and the tool is a rectangle inside the window. The rest stays
// zeroed, for callers to fill in.
TTTOOLINFOW Tool(CWnd* window, UINT_PTR toolId) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window->GetSafeHwnd();
  if (toolId == 0) {
    tool.uFlags = TTF_IDISHWND;
    tool.uId = reinterpret_cast<UINT_PTR>(window->GetSafeHwnd());
  } else {
    tool.uId = toolId;
  }
  return tool;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  const BOOL made = CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             parent->GetSafeHwnd(), nullptr);
  // Puts the tip above other windows without moving it, resizing it or taking the activation.
  if (made) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return made;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, const char* text, LPCRECT rect, UINT_PTR toolId) {
  TTTOOLINFOW tool = Tool(window, toolId);
  // LPSTR_TEXTCALLBACKA is a marker value, not a readable string, so it must not reach the
  // conversion. The wide marker is passed on instead, and the control then asks for the text when
  // it needs it.
  std::wstring wide = AfxWide(text == LPSTR_TEXTCALLBACKA ? nullptr : text);
  tool.lpszText = text == LPSTR_TEXTCALLBACKA ? LPSTR_TEXTCALLBACKW : &wide[0];
  if (rect) {
    tool.rect = *rect;
  } else if (toolId != 0 && window) {
    // A rectangle tool given no rect covers the client area as it is now. It does not follow later
    // resizing; SetToolRect updates it.
    window->GetClientRect(&tool.rect);
  }
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT rect, UINT_PTR toolId) {
  CString text;
  text.LoadString(textId);
  return AddTool(window, text, rect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR toolId) {
  TTTOOLINFOW tool = Tool(window, toolId);
  ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* window, UINT_PTR toolId) {
  TTTOOLINFOW tool = Tool(window, toolId);
  std::wstring wide = AfxWide(text);
  tool.lpszText = &wide[0];
  ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

CString CToolTipCtrl::GetText(CWnd* window, UINT_PTR toolId) const {
  // Starts empty, so an unknown tool yields an empty string.
  wchar_t text[1024] = L"";
  TTTOOLINFOW tool = Tool(window, toolId);
  tool.lpszText = text;
  ::SendMessageW(m_hWnd, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
  return AfxUtf8(text);
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect) {
  TTTOOLINFOW tool = Tool(window, toolId);
  tool.rect = *rect;
  ::SendMessageW(m_hWnd, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

int CToolTipCtrl::GetToolCount() const {
  return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}
void CToolTipCtrl::Activate(BOOL activate) { ::SendMessageW(m_hWnd, TTM_ACTIVATE, activate, 0); }
void CToolTipCtrl::RelayEvent(MSG* msg) {
  // Messages may be passed on before the tip window exists; they are then ignored.
  if (m_hWnd) ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
// Returns the previous width. Setting a width also lets long tips wrap onto several lines.
int CToolTipCtrl::SetMaxTipWidth(int width) {
  return static_cast<int>(::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, width));
}
// Sets the three delays in fixed proportion: 500 gives 500 ms before showing, 5000 ms on screen
// and 100 ms between tools.
void CToolTipCtrl::SetDelayTime(UINT delay) { ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, delay); }
// duration names which delay to set, as a TTDT_ value; time is its length in milliseconds.
void CToolTipCtrl::SetDelayTime(DWORD duration, int time) {
  ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, duration, MAKELPARAM(time, 0));
}
void CToolTipCtrl::SetTipBkColor(COLORREF color) { ::SendMessageW(m_hWnd, TTM_SETTIPBKCOLOR, color, 0); }
void CToolTipCtrl::SetTipTextColor(COLORREF color) { ::SendMessageW(m_hWnd, TTM_SETTIPTEXTCOLOR, color, 0); }
void CToolTipCtrl::Pop() { ::SendMessageW(m_hWnd, TTM_POP, 0, 0); }
