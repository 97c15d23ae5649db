/*
 * Collects the devices that answer a search in a grid and stores the ticked ones. OnSearch
 * registers OnSearchResult, which may run on a module thread and so just copies the answer and
 * posts it; OnSearchResultMessage then works on the grid and the name and address sets in the
 * window's own thread. The token from OnInitDialog ties answers to this dialog until StopSearch
 * gives it up. The grid keeps a heading row on top and an empty row at the bottom, so found
 * devices fill rows 1 to GetRowCount() - 2.
 */
#include "dialogs/devices/CDeviceTableDialog.h"

#include <cstring>

#include "CatalogueText.h"
#include "dialogs/devices/SearchHandOver.h"
#include "helpers/ClientHelpers.h"
#include "language/SeriesNames.h"
#include "mfc/core/CStringArray.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "records/CatalogueChecks.h"
#include "records/DeviceRecord.h"
#include "res/CatalogueResource.h"

namespace catalogue {

namespace {

constexpr int kColumns = 9;
constexpr int kCheckColumn = 1;
constexpr int kNameColumn = 3;
constexpr int kPasswordColumn = 7;
constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceTableDialog, CDialog)
  ON_BN_CLICKED(IDC_TABLE_SEARCH, &CDeviceTableDialog::OnSearch)
  ON_BN_CLICKED(IDC_TABLE_INVERT, &CDeviceTableDialog::OnInvert)
  ON_BN_CLICKED(IDC_SAVE, &CDeviceTableDialog::OnOK)
  ON_BN_CLICKED(IDC_CLOSE, &CDeviceTableDialog::OnCancel)
  ON_WM_DESTROY()
  ON_MESSAGE(UM_SEARCH_RESULT, &CDeviceTableDialog::OnSearchResultMessage)
END_MESSAGE_MAP()

CDeviceTableDialog::CDeviceTableDialog() : CDialog(IDD_DEVICE_TABLE, nullptr) {}

CDeviceTableDialog::~CDeviceTableDialog() { StopSearch(); }

BOOL CDeviceTableDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  SetDlgItemText(IDC_TABLE_SAME_ACCOUNT, Text("#0375"));
  m_grid.SubclassDlgItem(IDC_TABLE_GRID, this);
  CComboBox* series = static_cast<CComboBox*>(GetDlgItem(IDC_SERIES));
  HWND combo = series->GetSafeHwnd();
  for (int i = 0; i < kSeriesCount; ++i) {
    // Unlike the general page, this list does not skip 'A', which OnSearch turns into a search of
    // all series.
    if (g_seriesNames[i].IsEmpty()) continue;
    const std::wstring name = AfxWide(g_seriesNames[i]);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  if (::SendMessageW(combo, CB_GETCOUNT, 0, 0) == 1) {
    GetDlgItem(IDC_SERIES)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_SERIES_LABEL)->ShowWindow(SW_HIDE);
  }
  SetUpGrid();
  ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
  m_token = SearchHandOver::Register(m_hWnd, UM_SEARCH_RESULT);
  return TRUE;
}

void CDeviceTableDialog::SetUpGrid() {
  static const int widths[kColumns] = {32, 22, 75, 100, 100, 46, 85, 85, 32};
  CStringArray headings;
  SplitString(Text("#0154"), &headings, ',');
  m_grid.SetColumnCount(kColumns);
  m_grid.SetRowCount(2);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  // The columns 3, 6 and 7 are left out because the operator edits the name, account and password
  // there.
  m_grid.SetReadOnlyColumns("1,2,4,5,");
  m_grid.SetRowHeight(0, 19);
  for (int col = 0; col < kColumns; ++col) {
    m_grid.SetColumnWidth(col, widths[col]);
    // If the translated text has fewer than nine headings, the remaining columns get an empty one.
    m_grid.SetItemText(0, col, col < headings.GetSize() ? headings[col] : CString());
  }
}

// Row 1 may have held a found device and now becomes the empty last row, so its texts and its
// check box are cleared too.
void CDeviceTableDialog::ResetGrid() {
  m_grid.EndEditing(FALSE);
  m_grid.SetRowCount(2);
  for (int col = 0; col < kColumns; ++col) m_grid.SetItemText(1, col, "");
  m_grid.SetCellType(1, kCheckColumn, GVCT_TEXT);
  m_grid.Refresh();
}

// Entry i comes from grid row i + 1, an order RemoveStoredRows relies on. With five grid rows,
// rows 1 to 3 are read; with two, the result is empty.
std::vector<FoundRow> CDeviceTableDialog::FoundRows() const {
  std::vector<FoundRow> rows;
  for (int r = 1; r < m_grid.GetRowCount() - 1; ++r) {
    FoundRow row;
    row.ticked = m_grid.GetItemCheck(r, kCheckColumn) != FALSE;
    row.id = m_grid.GetItemText(r, 2);
    row.name = m_grid.GetItemText(r, kNameColumn);
    row.address = m_grid.GetItemText(r, 4);
    row.port = m_grid.GetItemText(r, 5);
    row.account = m_grid.GetItemText(r, 6);
    row.password = m_grid.GetItemText(r, kPasswordColumn);
    row.series = m_grid.GetItemText(r, 8);
    rows.push_back(row);
  }
  return rows;
}

// The stored names stay cached until a search or a save clears m_storedNamesRead. The listed rows
// are read again on each call, because the operator can change names in the grid between two
// answers.
std::set<std::wstring> CDeviceTableDialog::TakenNames() {
  if (!m_storedNamesRead) {
    m_storedNames.clear();
    for (const CString& name : StoredDeviceNames()) m_storedNames.insert(FoldedName(name));
    m_storedNamesRead = true;
  }
  std::set<std::wstring> taken = m_storedNames;
  for (int r = 1; r < m_grid.GetRowCount() - 1; ++r) taken.insert(FoldedName(m_grid.GetItemText(r, kNameColumn)));
  return taken;
}

// Fills the empty last row and then adds a new empty one below it. In a fresh grid of two rows n
// is 1: the device goes into row 1 with the number 1, and row 2 is the new empty row. Account and
// password start empty for the operator to fill in.
void CDeviceTableDialog::AddFoundRow(const FoundRow& row) {
  const int n = m_grid.GetRowCount() - 1;
  CString number;
  number.Format("%d", n);
  const char* texts[kColumns] = {number, "", row.id, row.name, row.address, row.port, "", "", row.series};
  for (int col = 0; col < kColumns; ++col) m_grid.SetItemText(n, col, texts[col]);
  for (int col : {kNameColumn, 6, kPasswordColumn}) m_grid.SetItemBkColor(n, col, kWhite);
  m_grid.SetCellType(n, kPasswordColumn, GVCT_PASSWORD);
  m_grid.SetCellType(n, kCheckColumn, GVCT_CHECK);
  m_grid.SetItemCheck(n, kCheckColumn, FALSE);
  m_grid.SetRowHeight(n, 19);
  m_grid.InsertRow(nullptr);
  m_grid.RedrawRow(n);
  m_grid.RedrawRow(n + 1);
}

void CDeviceTableDialog::OnSearch() {
  m_addresses.clear();
  m_storedNamesRead = false;
  m_rowsCapped = false;
  ResetGrid();
  CString text;
  GetDlgItemText(IDC_SERIES, text);
  if (text.IsEmpty()) {
    ShowRefusal(m_hWnd, Text("#0168"));
    return;
  }
  m_searchLetter = SeriesNameToLetter(text);
  // For 'A' the loop walks the other letters of g_seriesLetters, which relies on 'A' being its
  // first entry and on a closing zero. Another letter becomes a string of one, so both cases share
  // the loop.
  const char* letters = m_searchLetter == 'A' ? g_seriesLetters + 1 : nullptr;
  char one[2] = {m_searchLetter, 0};
  for (const char* p = letters ? letters : one; *p; ++p) {
    // The callback is set before the search starts, so that an early answer already finds it.
    CTRXM_SDKSet::SetSearchCallBack(static_cast<unsigned char>(*p), &CDeviceTableDialog::OnSearchResult, m_token);
    CTRXM_SDKSet::SearchDevice(static_cast<unsigned char>(*p));
  }
}

// The answer is copied because the window handles the message later, when this call may have
// returned. One that CopySearchResult turns down is dropped.
void __stdcall CDeviceTableDialog::OnSearchResult(char letter, void* block, void* user) {
  SearchResult result;
  if (CopySearchResult(letter, block, result)) SearchHandOver::Post(user, result);
}

LRESULT CDeviceTableDialog::OnSearchResultMessage(WPARAM, LPARAM lParam) {
  // Takes over the posted result at once, so that each return below frees it.
  std::unique_ptr<SearchResult> result(reinterpret_cast<SearchResult*>(lParam));
  const int number = m_grid.GetRowCount() - 1;
  // number is the row the device would get. With 255 devices listed it is 256 and the device is
  // still added; with 256 listed it is 257 and the answer is dropped.
  if (number > kMaxFoundRows) {
    // A flood of answers ends here; the box's own loop drops the rest of it meanwhile.
    if (!m_rowsCapped) {
      m_rowsCapped = true;
      ShowRefusal(m_hWnd, FormatText(kSearchRowsCapped, static_cast<int>(kMaxFoundRows)));
    }
    return 0;
  }
  const std::set<std::wstring> taken = TakenNames();
  FoundRow row;
  if (MakeFoundRow(*result, number, m_addresses,
                   [&taken](const CString& name) { return taken.count(FoldedName(name)) > 0; }, row))
    AddFoundRow(row);
  return 0;
}

void CDeviceTableDialog::OnInvert() {
  for (int r = 1; r < m_grid.GetRowCount() - 1; ++r) {
    m_grid.SetItemCheck(r, kCheckColumn, !m_grid.GetItemCheck(r, kCheckColumn));
    m_grid.RedrawCell(r, kCheckColumn);
  }
}

void CDeviceTableDialog::OnOK() {
  // An open cell editor is closed first, since FoundRows sees just what the cells hold.
  m_grid.EndEditing(TRUE);
  const bool useFirstRow = IsDlgButtonChecked(IDC_TABLE_SAME_ACCOUNT) == BST_CHECKED;
  const std::vector<FoundRow> rows = FoundRows();
  const RowCheck check = CheckRows(rows, useFirstRow);
  // Messages alone do not stop the save; check.passed decides that.
  for (const RowMessage& message : check.messages) {
    CString text = message.key == kTextNotStorable ? FormatText(message.key, Text("#0051")) : Text(message.key);
    if (!message.rows.IsEmpty()) text += "\r\n" + message.rows;
    ShowRefusal(m_hWnd, text);
  }
  if (!check.passed) return;
  const std::vector<RowSave> saved = SaveRows(rows, useFirstRow, check, m_owner);
  m_storedNamesRead = false;  // the names just stored are taken from now on
  RemoveStoredRows(saved);
  bool refused = false;
  for (RowSave s : saved) refused = refused || s == RowSave::kNotStored;
  if (refused) ShowRefusal(m_hWnd, Text(kNotStored));
  // Two rows are the heading and the empty row, so no found device is left. Rows not ticked or not
  // stored keep the dialog open.
  if (m_grid.GetRowCount() <= 2) {
    StopSearch();
    EndDialog(IDOK);
  }
}

// Goes from the bottom up, because deleting a row shifts the ones below it. If entries 0 and 2 of
// three were saved, row 3 goes first and then row 1, and the former row 2 is renumbered 1.
void CDeviceTableDialog::RemoveStoredRows(const std::vector<RowSave>& saved) {
  for (int i = static_cast<int>(saved.size()) - 1; i >= 0; --i)
    if (saved[i] == RowSave::kSaved) m_grid.DeleteRow(i + 1);
  for (int r = 1; r < m_grid.GetRowCount() - 1; ++r) {
    CString number;
    number.Format("%d", r);
    m_grid.SetItemText(r, 0, number);
  }
  m_grid.Refresh();
}

void CDeviceTableDialog::OnCancel() {
  StopSearch();
  EndDialog(IDCANCEL);
}

void CDeviceTableDialog::OnDestroy() {
  StopSearch();
  CDialog::OnDestroy();
}

// Cancel, window destruction and the destructor all come here; once the token is cleared, later
// calls return at once. Unregistering comes before the queue is emptied, so that no further answer
// lands behind the loop. The queued messages own their results, which would leak if the window
// went away without handling them.
void CDeviceTableDialog::StopSearch() {
  if (!m_token) return;
  SearchHandOver::Unregister(m_token);
  m_token = nullptr;
  if (!m_hWnd) return;
  MSG message;
  while (::PeekMessageW(&message, m_hWnd, UM_SEARCH_RESULT, UM_SEARCH_RESULT, PM_REMOVE))
    delete reinterpret_cast<SearchResult*>(message.lParam);
}

}  // namespace catalogue
