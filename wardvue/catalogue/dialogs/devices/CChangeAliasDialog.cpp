/*
 * Leads a rename through checks that each show a message and leave the dialog open: an empty name,
 * an invalid one, one already in use. After a yes to the question, RenameDeviceRecords does the
 * work, and its result decides whether the list is told and whether the dialog closes.
 */
#include "dialogs/devices/CChangeAliasDialog.h"

#include "CatalogueText.h"
#include "panes/DeviceListReceiver.h"
#include "records/CatalogueChecks.h"
#include "records/DeviceRecord.h"
#include "records/ScheduleRecords.h"
#include "res/CatalogueResource.h"

namespace catalogue {

BEGIN_MESSAGE_MAP(CChangeAliasDialog, CDialog)
  ON_BN_CLICKED(IDC_SAVE, &CChangeAliasDialog::OnOK)
  ON_BN_CLICKED(IDC_CLOSE, &CChangeAliasDialog::OnCancel)
END_MESSAGE_MAP()

CChangeAliasDialog::CChangeAliasDialog() : CDialog(IDD_CHANGE_ALIAS, nullptr) {}

BOOL CChangeAliasDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  SetDlgItemText(IDC_NAME, m_currentName);
  // The edit control counts characters while the constant is in bytes, so this just bounds typing;
  // OnOK still tests the name.
  SendDlgItemMessageW(m_hWnd, IDC_NEW_NAME, EM_LIMITTEXT, kMaxDeviceNameBytes, 0);
  return TRUE;
}

void CChangeAliasDialog::OnOK() {
  CString newName;
  GetDlgItemText(IDC_NEW_NAME, newName);
  if (newName.IsEmpty()) {
    ShowRefusal(m_hWnd, Text("#0235"));
    return;
  }
  if (!IsValidDeviceName(newName)) {
    ShowRefusal(m_hWnd, Text(kBadDeviceName));
    return;
  }
  // Another case of the device's own name is a rename of it; any other device's name is not,
  // nor a name whose schedule records the device's own would be mixed with.
  if (newName == m_currentName || !FindDeviceNameIgnoringCase(newName, m_currentName).IsEmpty() ||
      OwnsScheduleRecords(newName)) {
    ShowRefusal(m_hWnd, Text("#0207"));
    return;
  }
  if (!AskYesNo(m_hWnd, Text("#0208"))) return;
  // A name can still turn out to be taken here, after the check above. kNoDeviceRecord closes the
  // dialog like a rename but leaves the list row alone.
  switch (RenameDeviceRecords(m_currentName, newName)) {
    case DeviceRename::kRenamed:
      if (m_owner) m_owner->AddOrRenameRow(DeviceListReceiver::kRenameRow, m_currentName, newName);
      break;
    case DeviceRename::kNoDeviceRecord:
      break;
    case DeviceRename::kNameTaken:
      ShowRefusal(m_hWnd, Text("#0207"));
      return;
    case DeviceRename::kNotStored:
      ShowRefusal(m_hWnd, Text(kNotStored));
      return;
  }
  EndDialog(IDOK);
}

}  // namespace catalogue
