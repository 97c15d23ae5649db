/*
 * Supplies the edit window that an editable list lays over a cell, and passes its events to that
 * list. CreateBox makes it hidden and without size; the list then places, fills and shows it. It
 * decides nothing about cells: keys, focus changes and text changes all go to m_list, which must
 * outlive the box.
 */
#include "lists/CListEditBox.h"

#include "lists/CEditListCtrl.h"

namespace catalogue {

namespace {

// The box's own face: "宋体" (SimSun), 14 pixels, GB2312.
const wchar_t kBoxFace[] = L"\u5B8B\u4F53";

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration, as one match is enough.
  return 0;
}

bool SystemHasFace(const wchar_t* face, BYTE charSet) {
  LOGFONTW wanted{};
  wanted.lfCharSet = charSet;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = ::GetDC(nullptr);
  ::EnumFontFamiliesExW(screen, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  ::ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

BEGIN_MESSAGE_MAP(CListEditBox, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_CONTROL_REFLECT(EN_CHANGE, &CListEditBox::OnTextChange)
  ON_MESSAGE(CListEditBox::kCancelMessage, &CListEditBox::OnCancelMessage)
END_MESSAGE_MAP()

BOOL CListEditBox::CreateBox(DWORD alignment) {
  const DWORD style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | alignment;
  if (!Create(style, CRect(0, 0, 0, 0), &m_list, kControlId)) return FALSE;
  ChooseFont();
  return TRUE;
}

void CListEditBox::ChooseFont() {
  // m_font belongs to this object and not to the window, so it is made once and serves again when
  // the list destroys the window and creates another for a new alignment.
  if (!m_font.GetSafeHandle() && SystemHasFace(kBoxFace, GB2312_CHARSET)) {
    LOGFONTW face{};
    face.lfHeight = 14;
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = GB2312_CHARSET;
    face.lfPitchAndFamily = VARIABLE_PITCH;
    lstrcpynW(face.lfFaceName, kBoxFace, LF_FACESIZE);
    m_font.CreateFontIndirect(&face);
  }
  // The list's font also steps in if creating the box's own font failed.
  SetFont(m_font.GetSafeHandle() ? &m_font : m_list.GetFont(), FALSE);
}

BOOL CListEditBox::PreTranslateMessage(MSG* msg) {
  // The list sees each key before the edit control does; a key it takes is not dispatched.
  if (msg->hwnd == m_hWnd && m_list.EditBoxKey(msg)) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

void CListEditBox::OnSetFocus(CWnd* previous) {
  CEdit::OnSetFocus(previous);
  m_list.EditBoxGotFocus();
}

void CListEditBox::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  // next is null when the focus goes to no window of this program, and the list is then given a
  // null handle.
  m_list.EditBoxLostFocus(next ? next->GetSafeHwnd() : nullptr);
}

void CListEditBox::OnTextChange() { m_list.EditBoxChanged(); }

LRESULT CListEditBox::OnCancelMessage(WPARAM, LPARAM) {
  m_list.EditBoxCancelled();
  return 0;
}

}  // namespace catalogue
