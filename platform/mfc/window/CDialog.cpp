/*
 * Creates a dialog window from a template and, for a modal run, disables the owner, pumps messages
 * in a loop of its own and returns a stored result. In such a run EndDialog only records the
 * result and clears m_bContinueModal; DoModal then leaves the loop, enables the owner again and
 * destroys the window. Controls are filled by OnInitDialog and read back by OnOK, which ends the
 * dialog only if that succeeds; OnCancel reads nothing.
 */
#include "mfc/window/CDialog.h"

#include "mfc/app/CWinApp.h"
#include "mfc/app/CWinThread.h"
#include "mfc/window/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // A window can be destroyed only on the thread that made it, and this object may do so only
  // while it is still the one attached to the handle.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this && IsWindowFromThisThread()) DestroyWindow();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDHelp = templateId;
  if (parent) m_pParentWnd = parent;
  HWND owner = m_pParentWnd->GetSafeHwnd();
  if (!owner) {
    CWnd* mainWindow = AfxGetMainWnd();
    // When the dialog is itself the main window it must not become its own owner.
    if (mainWindow != this) owner = mainWindow->GetSafeHwnd();
  }
  m_bModal = FALSE;
  return AfxCreateDialogWindow(this, templateId, owner, false) != nullptr;
}

HWND CDialog::PreModalOwner() const {
  HWND owner = m_pParentWnd->GetSafeHwnd();
  if (!owner) {
    CWnd* mainWindow = AfxGetMainWnd();
    if (mainWindow != this) owner = mainWindow->GetSafeHwnd();
  }
  // A modal dialog is owned by a top-level window, never by a child.
  while (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  return owner;
}

INT_PTR CDialog::DoModal() {
  if (m_nIDHelp == 0 || m_hWnd) return -1;
  HWND owner = PreModalOwner();
  BOOL ownerDisabled = FALSE;
  // An owner that was already disabled is not touched, so it isn't wrongly enabled at the end.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    ownerDisabled = TRUE;
  }
  m_nModalResult = -1;
  m_bModal = TRUE;
  m_bContinueModal = TRUE;
  if (AfxCreateDialogWindow(this, m_nIDHelp, owner, false)) {
    // OnInitDialog may already have called EndDialog while the window was being created; the loop
    // is then skipped and the result kept. That is why the flags and the result are set before
    // creation.
    if (m_bContinueModal) {
      if (!(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
      RunModalLoop();
    }
    // Hidden before the owner is enabled again, so activation returns to the owner.
    if (m_hWnd) {
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  }
  // Has to come before DestroyWindow: with the owner still disabled, Windows would activate some
  // other window.
  if (ownerDisabled) ::EnableWindow(owner, TRUE);
  if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  DestroyWindow();
  m_bModal = FALSE;
  m_bContinueModal = FALSE;
  return m_nModalResult;
}

BOOL CDialog::RunModalLoop() {
  while (m_bContinueModal && m_hWnd) {
    if (!AfxPumpMessage()) {
      // WM_QUIT ends the program's loop too: hand it on.
      CWinThread* thread = AfxGetThread();
      ::PostQuitMessage(thread ? static_cast<int>(thread->m_msgCur.wParam) : 0);
      m_nModalResult = -1;
      return FALSE;
    }
  }
  return TRUE;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_bModal) {
    m_bContinueModal = FALSE;
    // Wakes the modal loop when the dialog was ended from outside a message of its own.
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
  } else if (m_hWnd) {
    ::EndDialog(m_hWnd, result);
  }
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    *result = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) { return AfxPreTranslateDialogInput(m_hWnd, msg, true); }

void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
// The last argument, 1, says that the one before it is a window handle and not a direction as in
// the two methods above.
void CDialog::GotoDlgCtrl(CWnd* control) {
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), 1);
}
void CDialog::SetDefID(UINT id) { ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
