/*
 * Shows a row of text panes in a Win32 status bar control. The pane table is the master copy:
 * setters change it first, then UpdateParts sends the control the edges and ShowPaneText the texts
 * and drawing styles. Window size changes run through UpdateParts as well, because the stretching
 * pane depends on the width. Command updates arrive in OnUpdateCmdUI, which offers each pane with
 * a command id to the target through a CStatusCmdUI. The window has to exist before SetIndicators,
 * which measures texts in the control's font.
 */
#include "mfc/docview/CStatusBar.h"

#include <commctrl.h>

#include "mfc/app/CCmdUI.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// A status pane as an update handler sees it.
class CStatusCmdUI : public CCmdUI {
 public:
  // Sets the style only on a change, because SetPaneStyle sends the edges and the text of each
  // pane to the control again.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    const UINT changed = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
    if (changed != style) bar->SetPaneStyle(static_cast<int>(m_nIndex), changed);
  }
  // A checked pane is drawn raised (SBPS_POPOUT).
  void SetCheck(int check) override {
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    bar->SetPaneStyle(static_cast<int>(m_nIndex), check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
  }
  void SetText(const char* text) override {
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
  }
};

const char* KeyIndicatorText(UINT id) {
  switch (id) {
    case ID_INDICATOR_CAPS: return "CAP";
    case ID_INDICATOR_NUM: return "NUM";
    case ID_INDICATOR_SCRL: return "SCRL";
    default: return "";
  }
}

}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, id); }

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  // Bar styles share bits with control styles, so the low 16 bits and the gripper flag stay in
  // m_dwStyle and the low bits of the window style come from ctrlStyle. By default CBRS_BOTTOM is
  // kept here while WS_VISIBLE goes to the window. The CCS_ flags stop the control from placing
  // and sizing itself, which is left to the layout of its parent.
  m_dwStyle = style & (0xFFFF | CBRS_GRIPPER);
  const DWORD windowStyle = (style & ~(0xFFFFul | CBRS_GRIPPER)) | (ctrlStyle & 0xFFFF) |
                            CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle | WS_CHILD, CRect(0, 0, 0, 0),
                      parent, id)) {
    return FALSE;
  }
  SetOwner(parent);
  return TRUE;
}

// Replaces the whole pane table, earlier texts included; bad arguments return FALSE before it is
// touched.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!ids || count <= 0 || count > 255) return FALSE;
  m_panes.assign(static_cast<size_t>(count), Pane{});
  HDC dc = ::GetDC(m_hWnd);
  // Without the control's own font the widths would be measured in the default font of the device
  // context.
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  for (int i = 0; i < count; ++i) {
    Pane& pane = m_panes[static_cast<size_t>(i)];
    pane.id = ids[i];
    // The string resource comes first, then the built-in key names, else the text stays empty.
    if (pane.id != ID_SEPARATOR && !pane.text.LoadString(pane.id)) pane.text = KeyIndicatorText(pane.id);
    const std::wstring wide = AfxWide(pane.text);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    // A text 30 pixels wide gives a pane of 38; a separator, having no text, gets 8.
    pane.width = extent.cx + 8;
    pane.style = SBPS_NORMAL;
  }
  ::SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  // Overrides the style set in the loop. The measured width stays stored but has no effect while
  // the pane stretches.
  m_panes[0].style = SBPS_NOBORDERS | SBPS_STRETCH;
  UpdateParts();
  return TRUE;
}

// The text is kept, and an index out of range is ignored; GetPaneInfo and GetPaneStyle throw for
// one instead.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = width;
  UpdateParts();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  const Pane& pane = m_panes.at(static_cast<size_t>(index));
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

UINT CStatusBar::GetPaneStyle(int index) const { return m_panes.at(static_cast<size_t>(index)).style; }

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  m_panes[static_cast<size_t>(index)].style = style;
  UpdateParts();
}

// The width does not follow the text. With update set, the bar is painted at once, so a message
// shows even if the caller stays busy afterwards.
BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_panes[static_cast<size_t>(index)].text = text;
  ShowPaneText(index);
  if (update) UpdateWindow();
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : CString();
}

void CStatusBar::GetPaneText(int index, CString& text) const { text = GetPaneText(index); }

// Returns the first match, so with several separators ID_SEPARATOR finds the leftmost one.
int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_panes[static_cast<size_t>(i)].id == id) return i;
  }
  return -1;
}

// An index out of range looks like a separator.
UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  ::SendMessageW(m_hWnd, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

// Callers check the index. SB_SETTEXTW takes the part number in the low byte and the drawing type
// above it, which fits because SetIndicators allows at most 255 panes.
void CStatusBar::ShowPaneText(int index) {
  const Pane& pane = m_panes[static_cast<size_t>(index)];
  UINT type = 0;
  if (pane.style & SBPS_NOBORDERS) type |= SBT_NOBORDERS;
  if (pane.style & SBPS_POPOUT) type |= SBT_POPOUT;
  // A disabled pane keeps its text but shows none.
  const std::wstring wide = AfxWide((pane.style & SBPS_DISABLED) ? "" : static_cast<const char*>(pane.text));
  ::SendMessageW(m_hWnd, SB_SETTEXTW, static_cast<WPARAM>(index) | type,
                 reinterpret_cast<LPARAM>(wide.c_str()));
}

// SB_SETPARTS wants right edges, not widths. In a client 400 wide, a stretching pane followed by
// 40 and 50 gets 400 - 90 = 310, and the edges are 310, 350 and 400. If the fixed panes alone are
// too wide, the stretching one shrinks to 0.
void CStatusBar::UpdateParts() {
  if (!m_hWnd || m_panes.empty()) return;
  CRect client;
  GetClientRect(&client);
  int fixed = 0;
  for (const Pane& pane : m_panes) {
    if (!(pane.style & SBPS_STRETCH)) fixed += pane.width;
  }
  const int stretch = client.Width() - fixed > 0 ? client.Width() - fixed : 0;
  std::vector<int> edges;
  int right = 0;
  for (const Pane& pane : m_panes) {
    right += (pane.style & SBPS_STRETCH) ? stretch : pane.width;
    edges.push_back(right);
  }
  ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  // Also brings style changes to the control, since borders and the disabled state reach it only
  // along with the text.
  for (int i = 0; i < GetCount(); ++i) ShowPaneText(i);
}

void CStatusBar::OnSize(UINT type, int cx, int cy) {
  CControlBar::OnSize(type, cx, cy);
  // Does nothing before SetIndicators, while there are no panes.
  UpdateParts();
}

// Only the thickness is measured: a font height of 16 gives 24 plus the borders. The length of
// 32767 is more than a window needs and leaves the real one to the caller.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL horizontal) {
  TEXTMETRICW metrics{};
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  const int height = metrics.tmHeight + 8 + m_cyTopBorder + m_cyBottomBorder;
  return horizontal ? CSize(32767, height) : CSize(height, 32767);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CStatusCmdUI item;
  item.m_pOther = this;
  item.m_nIndexMax = static_cast<UINT>(GetCount());
  for (item.m_nIndex = 0; item.m_nIndex < item.m_nIndexMax; ++item.m_nIndex) {
    item.m_nID = GetItemID(static_cast<int>(item.m_nIndex));
    // Separators have no command to ask about, so a message pane with that id keeps its text.
    if (item.m_nID == ID_SEPARATOR) continue;
    item.DoUpdate(target, disableIfNoHandler);
  }
}
