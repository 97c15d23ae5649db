/*
 * Shows the settings in g_settings as edits and check boxes and turns them back into settings.
 * Fill puts the entries from EntriesOf into the controls; Read takes them out again for
 * EntriesRefusal, which checks them, and for Collect, which builds a SystemSettings. The flag
 * m_changed links the handlers: a spin step or a difference found by Collect sets it, nothing
 * clears it, and it decides whether OK writes the record and whether Cancel asks. CheckAndSave
 * must check before it collects, because collecting turns unreadable numbers into 0 without
 * complaint.
 */
#include "settings/CSystemSettingsDialog.h"

#include <commctrl.h>

#include "CatalogueText.h"
#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "mfc/gdi/CDC.h"
#include "mfc/window/CFileDialog.h"
#include "res/CatalogueResource.h"
#include "settings/CStoragePathDialog.h"

namespace catalogue {

namespace {

// Each spin with its edit and the limits of its steps.
struct SpinEntry {
  UINT spin;
  UINT edit;
  EntryRange range;
};
// A spin needs an entry here to get its buddy and to step its edit. Its id must also lie between
// IDC_SPIN_LOCK and IDC_SPIN_RECORD, the range the message map sends to OnSpin.
constexpr SpinEntry kSpins[] = {
    {IDC_SPIN_LOCK, IDC_SETTINGS_LOCK, kLockRange},
    {IDC_SPIN_RETRY_SECONDS, IDC_SETTINGS_RETRY_SECONDS, kRetrySecondsRange},
    {IDC_SPIN_FLIP, IDC_SETTINGS_FLIP, kFlipRange},
    {IDC_SPIN_RETRY_TIMES, IDC_SETTINGS_RETRY_TIMES, kRetryTimesRange},
    {IDC_SPIN_SIREN, IDC_SETTINGS_SIREN_SECONDS, kSirenRange},
    {IDC_SPIN_SNAPSHOTS, IDC_SETTINGS_SNAPSHOTS, kSnapshotRange},
    {IDC_SPIN_RECORD, IDC_SETTINGS_RECORD_SECONDS, kRecordRange},
};

// COLORREF holds its bytes as 0x00BBGGRR, so this is a blue: red 0, green 68, blue 208.
constexpr COLORREF kAuthorizationColour = 0xD04400;

bool FileExists(const CString& path) {
  const DWORD attributes = ::GetFileAttributesW(AfxWide(path).c_str());
  // An empty path and a folder both count as no file, so the siren picker then opens without a
  // preset name.
  return !path.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemSettingsDialog, CDialog)
  ON_BN_CLICKED(IDC_SETTINGS_OK, &CSystemSettingsDialog::OnAccept)
  ON_BN_CLICKED(IDC_SETTINGS_CANCEL, &CSystemSettingsDialog::OnDrop)
  ON_BN_CLICKED(IDC_SETTINGS_AUTHORIZATION, &CSystemSettingsDialog::OnAuthorizationClicked)
  ON_BN_CLICKED(IDC_SETTINGS_RECONNECT, &CSystemSettingsDialog::OnReconnectClicked)
  ON_BN_CLICKED(IDC_SETTINGS_PICK_STORAGE, &CSystemSettingsDialog::OnPickStorage)
  ON_BN_CLICKED(IDC_SETTINGS_PICK_SIREN, &CSystemSettingsDialog::OnPickSiren)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SPIN_LOCK, IDC_SPIN_RECORD, &CSystemSettingsDialog::OnSpin)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSystemSettingsDialog::CSystemSettingsDialog() : CDialog(IDD_SYSTEM_SETTINGS, nullptr) {}

BOOL CSystemSettingsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  for (const SpinEntry& entry : kSpins) {
    // The spin only reports steps: the dialog makes each one on the edit's text.
    ::SendDlgItemMessageW(m_hWnd, entry.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(entry.edit)->m_hWnd), 0);
    ::SendDlgItemMessageW(m_hWnd, entry.spin, UDM_SETRANGE32, 0, 100);
    ::SendDlgItemMessageW(m_hWnd, entry.edit, EM_SETLIMITTEXT, 5, 0);
  }
  ::SendDlgItemMessageW(m_hWnd, IDC_SETTINGS_SIREN_FILE, EM_SETLIMITTEXT, SystemSettings::kTextSize - 1, 0);
  // The entries must be in place before UpdateEnabling, which reads the ticks back from the boxes.
  Fill(EntriesOf(g_settings, g_appDir));
  UpdateEnabling();
  return TRUE;
}

// Counterpart of Read: a control added to one needs its line in the other, or its value is lost
// between opening and saving.
void CSystemSettingsDialog::Fill(const SettingsEntries& e) {
  const struct {
    UINT id;
    const CString& text;
  } edits[] = {{IDC_SETTINGS_LOCK, e.lockMinutes},         {IDC_SETTINGS_RETRY_SECONDS, e.retrySeconds},
               {IDC_SETTINGS_FLIP, e.flipSeconds},         {IDC_SETTINGS_RETRY_TIMES, e.retryTimes},
               {IDC_SETTINGS_SIREN_SECONDS, e.sirenSeconds}, {IDC_SETTINGS_SNAPSHOTS, e.snapshots},
               {IDC_SETTINGS_RECORD_SECONDS, e.recordSeconds}, {IDC_SETTINGS_SIREN_FILE, e.sirenFile},
               {IDC_SETTINGS_STORAGE, e.storageFolder}};
  for (const auto& edit : edits) SetDlgItemText(edit.id, edit.text);
  const struct {
    UINT id;
    bool ticked;
  } boxes[] = {{IDC_SETTINGS_AUTHORIZATION, e.authorization}, {IDC_SETTINGS_RECONNECT, e.reconnect},
               {IDC_SETTINGS_HIDE_STATUS, e.hideStatusBar},   {IDC_SETTINGS_CONFIRM_EXIT, e.confirmExit},
               {IDC_SETTINGS_STRETCH, e.stretchVideo},        {IDC_SETTINGS_LOOP_RECORD, e.loopRecord},
               {IDC_SETTINGS_START_ALL, e.startAll}};
  for (const auto& box : boxes) CheckDlgButton(box.id, box.ticked ? BST_CHECKED : BST_UNCHECKED);
}

SettingsEntries CSystemSettingsDialog::Read() const {
  SettingsEntries e;
  const auto ticked = [this](UINT id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  e.authorization = ticked(IDC_SETTINGS_AUTHORIZATION);
  e.reconnect = ticked(IDC_SETTINGS_RECONNECT);
  e.hideStatusBar = ticked(IDC_SETTINGS_HIDE_STATUS);
  e.confirmExit = ticked(IDC_SETTINGS_CONFIRM_EXIT);
  e.stretchVideo = ticked(IDC_SETTINGS_STRETCH);
  e.loopRecord = ticked(IDC_SETTINGS_LOOP_RECORD);
  e.startAll = ticked(IDC_SETTINGS_START_ALL);
  GetDlgItemText(IDC_SETTINGS_LOCK, e.lockMinutes);
  GetDlgItemText(IDC_SETTINGS_RETRY_SECONDS, e.retrySeconds);
  GetDlgItemText(IDC_SETTINGS_RETRY_TIMES, e.retryTimes);
  GetDlgItemText(IDC_SETTINGS_FLIP, e.flipSeconds);
  GetDlgItemText(IDC_SETTINGS_STORAGE, e.storageFolder);
  GetDlgItemText(IDC_SETTINGS_SIREN_FILE, e.sirenFile);
  GetDlgItemText(IDC_SETTINGS_SIREN_SECONDS, e.sirenSeconds);
  GetDlgItemText(IDC_SETTINGS_SNAPSHOTS, e.snapshots);
  GetDlgItemText(IDC_SETTINGS_RECORD_SECONDS, e.recordSeconds);
  return e;
}

// The edits turn read-only instead of being disabled, and their texts stay, so ticking the box
// again brings the earlier values back into use. The spins are disabled, since they would change a
// read-only edit through SetDlgItemText.
void CSystemSettingsDialog::UpdateEnabling() {
  const BOOL locking = IsDlgButtonChecked(IDC_SETTINGS_AUTHORIZATION) == BST_CHECKED;
  const BOOL reconnecting = IsDlgButtonChecked(IDC_SETTINGS_RECONNECT) == BST_CHECKED;
  ::SendDlgItemMessageW(m_hWnd, IDC_SETTINGS_LOCK, EM_SETREADONLY, !locking, 0);
  GetDlgItem(IDC_SPIN_LOCK)->EnableWindow(locking);
  for (UINT edit : {IDC_SETTINGS_RETRY_SECONDS, IDC_SETTINGS_RETRY_TIMES})
    ::SendDlgItemMessageW(m_hWnd, edit, EM_SETREADONLY, !reconnecting, 0);
  GetDlgItem(IDC_SPIN_RETRY_SECONDS)->EnableWindow(reconnecting);
  GetDlgItem(IDC_SPIN_RETRY_TIMES)->EnableWindow(reconnecting);
}

void CSystemSettingsDialog::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 1;  // the spin's own position never moves
  for (const SpinEntry& entry : kSpins) {
    if (entry.spin != id) continue;
    CString text;
    GetDlgItemText(entry.edit, text);
    // With the range set to 0..100 in OnInitDialog the up arrow reports a positive delta; a
    // control whose upper limit is below its lower one reports the opposite sign.
    const bool up = reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0;
    SetDlgItemText(entry.edit, SpinStep(text, up, entry.range));
    // Set even when the step left the text as it was, and kept when a later step returns to the
    // old value: one up and one down still count as a change.
    m_changed = true;
  }
}

void CSystemSettingsDialog::OnPickStorage() {
  CStoragePathDialog paths;
  GetDlgItemText(IDC_SETTINGS_STORAGE, paths.m_currentPath);
  // An empty choice leaves the shown folder alone, even after OK.
  if (paths.DoModal() == IDOK && !paths.m_currentPath.IsEmpty()) SetDlgItemText(IDC_SETTINGS_STORAGE, paths.m_currentPath);
}

void CSystemSettingsDialog::OnPickSiren() {
  CString current;
  GetDlgItemText(IDC_SETTINGS_SIREN_FILE, current);
  // The stored path may use forward slashes; the file functions and the picker get it with
  // backslashes.
  current.Replace("/", "\\");
  const bool known = FileExists(current);
  CFileDialog picker(TRUE, nullptr, known ? static_cast<const char*>(current) : nullptr,
                     OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, Text("#0273"), this);
  // Without an existing file to preset, the picker starts in the program folder.
  if (!known) picker.m_ofn.lpstrInitialDir = g_appDir;
  if (picker.DoModal() == IDOK) SetDlgItemText(IDC_SETTINGS_SIREN_FILE, picker.GetPathName());
}

// Comparing through g_appDir keeps an untouched dialog unchanged: an empty stored folder is shown
// as the program folder, is read back as that path, and SettingsDiffer treats the two as equal.
SystemSettings CSystemSettingsDialog::Collect() {
  const SystemSettings collected = CollectEntries(Read(), g_settings);
  if (SettingsDiffer(collected, g_settings, g_appDir)) m_changed = true;
  return collected;
}

// True means that the dialog may close, also when nothing had changed and nothing was written.
// After a refusal the controls keep what was typed, so the operator can correct it and try again.
bool CSystemSettingsDialog::CheckAndSave() {
  const CString refusal = EntriesRefusal(Read());
  if (!refusal.IsEmpty()) {
    ShowRefusal(m_hWnd, refusal);
    return false;
  }
  // Must run before m_changed is tested, because typed texts and ticked boxes reach that flag only
  // through the comparison in Collect.
  const SystemSettings collected = Collect();
  if (m_changed && !SaveSettings(collected)) {
    ShowRefusal(m_hWnd, Text(kNotStored));
    return false;
  }
  return true;
}

void CSystemSettingsDialog::OnAccept() {
  if (CheckAndSave()) EndDialog(IDOK);
}

void CSystemSettingsDialog::OnDrop() {
  // Called for its effect on m_changed; the collected settings are dropped here. The entries have
  // not been checked at this point, so an unreadable number counts as 0 in the comparison.
  Collect();
  if (!m_changed) {
    EndDialog(IDCANCEL);
    return;
  }
  // Yes takes the same path as OK, so a refused entry leaves the dialog open. No ends it without
  // saving, and another answer, such as Cancel, returns to editing.
  switch (ClientMessageBox(m_hWnd, Text("#0272"), Text("#0182"), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      if (CheckAndSave()) EndDialog(IDOK);
      return;
    case IDNO:
      EndDialog(IDCANCEL);
      return;
    default:
      return;
  }
}

HBRUSH CSystemSettingsDialog::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // The base class runs first, so a colour it sets cannot replace the one chosen below; its brush
  // is returned unchanged.
  HBRUSH brush = CDialog::OnCtlColor(dc, window, kind);
  if (window && window->GetDlgCtrlID() == IDC_SETTINGS_AUTHORIZATION) dc->SetTextColor(kAuthorizationColour);
  return brush;
}

INT_PTR RunSystemSettingsDialog() {
  CSystemSettingsDialog dialog;
  return dialog.DoModal();
}

}  // namespace catalogue
