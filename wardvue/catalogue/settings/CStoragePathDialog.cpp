#include "settings/CStoragePathDialog.h"

#include <vector>

#include "CatalogueText.h"
#include "helpers/ClientHelpers.h"
#include "mfc/core/CStringArray.h"
#include "res/CatalogueResource.h"
#include "settings/StoragePaths.h"

namespace catalogue {

BEGIN_MESSAGE_MAP(CStoragePathDialog, CDialog)
  ON_BN_CLICKED(IDC_STORAGE_OK, &CStoragePathDialog::OnStore)
  ON_NOTIFY(NM_DBLCLK, IDC_STORAGE_LIST, &CStoragePathDialog::OnListDoubleClick)
END_MESSAGE_MAP()

CStoragePathDialog::CStoragePathDialog() : CDialog(IDD_STORAGE_PATHS, nullptr) {}

BOOL CStoragePathDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  m_images.Create(IDB_STORAGE_MARKS, 16, 1, RGB(255, 0, 255));
  m_list.SubclassDlgItem(IDC_STORAGE_LIST, this);
  m_list.CreateEditors();
  m_list.SetTextBkColor(RGB(0xDE, 0xDE, 0xDE));
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_FLATSB);
  CreateColumns();
  m_list.m_alignments.RemoveAll();
  for (const char* alignment : {"LVCFMT_RIGHT", "LVCFMT_LEFT", "LVCFMT_CENTER"}) m_list.m_alignments.Add(alignment);
  m_list.SetSortEnabled(FALSE);
  for (int column : {kNumberColumn, kPathColumn, kBrowseColumn}) m_list.AddEditColumn(column);
  m_list.AddBrowseColumn(kBrowseColumn);
  m_list.SetImageList(&m_images, LVSIL_SMALL);
  FillRows();
  return TRUE;
}

void CStoragePathDialog::CreateColumns() {
  CStringArray headings;
  SplitString(Text("#0154"), &headings, ',');
  const CString rowHeading = headings.GetSize() > 0 ? headings[0] : CString("Row");
  // Column 0 of a list view is always left-aligned: a throw-away first column lets the row
  // number column keep its right alignment.
  m_list.InsertColumn(0, rowHeading, LVCFMT_LEFT, 0);
  m_list.InsertColumn(1, rowHeading, LVCFMT_RIGHT, 80);
  m_list.InsertColumn(2, Text("#0079"), LVCFMT_CENTER, 300);
  m_list.InsertColumn(3, "   ", LVCFMT_CENTER, 128);
  m_list.DeleteColumn(0);
}

void CStoragePathDialog::FillRows() {
  const std::vector<CString> paths = ReadStoragePaths();
  m_currentRow = -1;
  for (int i = 0; i < kStoragePathCount; ++i) {
    CString number;
    number.Format("%i", i);
    const bool current = !m_currentPath.IsEmpty() && paths[i] == m_currentPath && m_currentRow < 0;
    const int row = m_list.InsertItem(i, number, current ? kCurrentImage : -1);
    m_list.SetItemText(row, kPathColumn, paths[i]);
    if (current)
      m_currentRow = row;
    else
      m_list.SetItemText(row, kBrowseColumn, "...");
  }
  if (m_currentPath.IsEmpty() || m_currentRow >= 0) return;
  for (int i = 0; i < kStoragePathCount; ++i) {
    if (!paths[i].IsEmpty()) continue;
    m_currentRow = i;
    break;
  }
  if (m_currentRow < 0) {
    // Every stored place holds another folder: the current one shows in a row that OK does
    // not store.
    CString number;
    number.Format("%i", kStoragePathCount);
    m_currentRow = m_list.InsertItem(kStoragePathCount, number, kCurrentImage);
  }
  LVITEMA mark{};
  mark.mask = LVIF_IMAGE;
  mark.iItem = m_currentRow;
  mark.iImage = kCurrentImage;
  m_list.SetItem(&mark);
  m_list.SetItemText(m_currentRow, kPathColumn, m_currentPath);
  m_list.SetItemText(m_currentRow, kBrowseColumn, "");
}

bool CStoragePathDialog::DragsFrom(HWND pressed) const {
  if (pressed == m_hWnd) return true;
  if (!::IsChild(m_hWnd, pressed)) return false;
  // The move loop takes the mouse from whatever was pressed: a button would never see its
  // click, nor the list its cell. Labels and frames have nothing to lose.
  wchar_t kind[16] = {};
  ::GetClassNameW(pressed, kind, 16);
  return lstrcmpiW(kind, L"Static") == 0;
}

BOOL CStoragePathDialog::PreTranslateMessage(MSG* msg) {
  // A press on the dialog also drags it, as a press on its caption would; only a real press,
  // with the button still down, can drag.
  if (msg->message == WM_LBUTTONDOWN && DragsFrom(msg->hwnd) && (::GetKeyState(VK_LBUTTON) & 0x8000)) {
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(msg->pt.x, msg->pt.y));
  }
  return CDialog::PreTranslateMessage(msg);
}

void CStoragePathDialog::OnStore() {
  std::vector<CString> paths;
  for (int i = 0; i < kStoragePathCount; ++i)
    paths.push_back(i < m_list.GetItemCount() ? m_list.GetItemText(i, kPathColumn) : CString());
  if (!StoreStoragePaths(paths)) {
    ShowRefusal(m_hWnd, Text(kNotStored));
    return;
  }
  m_currentPath = FirstStoragePath(paths);
  EndDialog(IDOK);
}

void CStoragePathDialog::OnListDoubleClick(NMHDR*, LRESULT* result) { *result = 0; }

}  // namespace catalogue
