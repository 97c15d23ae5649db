// NVRs found on the LAN through Scoutkit, their network settings, their web page and the
// outside player.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>

#include "ReelnestIds.h"
#include "ScoutkitLibrary.h"
#include "dialog/ReelnestDlg.h"
#include "logic/WebAddress.h"
#include "mfc/core/TextEdge.h"
#include "net/LocalAddresses.h"
#include "seams/Launcher.h"

namespace {

// This caps both the adapter addresses asked for and the slots that hold them, so the two stay
// equal in OpenScoutkit.
constexpr size_t kMostLocalAddresses = 10;
// The order is address, mask, gateway, DNS. ShowNetworkOfRow picks a field by its position here,
// so a reordering would put values into the wrong boxes.
constexpr int kNetworkFields[] = {IDC_NET_ADDRESS, IDC_NET_MASK, IDC_NET_GATEWAY, IDC_NET_DNS};

// The library is loaded once, on the first call, and shared by every method here. The result of
// loading is dropped, so callers test the function pointer they need instead.
ScoutkitLibrary& Scoutkit() {
  static ScoutkitLibrary library;
  // The address of this very function tells FolderOf which module's folder to look in.
  static bool loaded = library.Load(ScoutkitLibrary::FolderOf(reinterpret_cast<const void*>(&Scoutkit)));
  (void)loaded;
  return library;
}

// The length is bounded by the array size, so a field filled to its last byte without a closing
// zero is not read past its end.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

void SetAddressField(CWnd* field, const CString& text) {
  in_addr address{};
  if (inet_pton(AF_INET, text, &address) == 1) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
    static_cast<CIPAddressCtrl*>(field)->SetAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
  } else {
    static_cast<CIPAddressCtrl*>(field)->ClearAddress();
  }
}

void CopyText(char* field, size_t size, const CString& text) { AfxCopyUtf8(field, size, text); }

}  // namespace

// Returns 1 when discovery is ready and -1 otherwise. The handle is kept before the callback is
// set, so CloseScoutkit can still close it when that last step fails.
int CReelnestDlg::OpenScoutkit() {
  ScoutkitLibrary& scoutkit = Scoutkit();
  if (!scoutkit.open) return -1;
  uint32_t handle = 0;
  if (scoutkit.open("238.255.255.250", 12107, 3, &handle) != 0 || !handle) return -1;
  m_scoutHandle = handle;
  m_localAddresses = wvnet::AdapterAddresses(kMostLocalAddresses);
  char slots[kMostLocalAddresses][16] = {};
  const size_t filled = wvnet::FillAddressSlots(m_localAddresses, slots, kMostLocalAddresses);
  scoutkit.setLocalAddresses(slots, static_cast<int>(filled));
  if (scoutkit.setCallback(handle, &CReelnestDlg::ScoutResultCallBack, this) != 0) return -1;
  return 1;
}

// Zeroing the handle makes a second call do nothing, and OnSearch, SetNetwork and SetPort then
// skip the library too.
void CReelnestDlg::CloseScoutkit() {
  // Closing waits for the callback to be done, so no result arrives after the dialog is gone.
  if (m_scoutHandle && Scoutkit().close) Scoutkit().close(m_scoutHandle);
  m_scoutHandle = 0;
}

// The rows, the records and the counter are emptied together, because each row holds an index into
// m_searchRecords and m_rowCount gives the next row's place.
void CReelnestDlg::OnSearch() {
  m_nvrList.DeleteAllItems();
  m_searchRecords.clear();
  m_rowCount = 0;
  if (m_scoutHandle && Scoutkit().search) Scoutkit().search(m_scoutHandle);
}

LRESULT CReelnestDlg::OnSearchResult(WPARAM, LPARAM record) {
  // The message carries ownership of a record made with new; the unique_ptr frees it once the row
  // is filled.
  std::unique_ptr<ScoutDeviceRecord> copy(reinterpret_cast<ScoutDeviceRecord*>(record));
  AddSearchResult(*copy);
  return 0;
}

void CReelnestDlg::AddSearchResult(const ScoutDeviceRecord& record) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", m_rowCount + 1);
  const int row = m_nvrList.InsertItem(m_rowCount, number);
  const ScoutNetConfig& net = record.net;
  m_nvrList.SetItemText(row, 1, Field(net.address, sizeof net.address).c_str());
  m_nvrList.SetItemText(row, 2, Field(record.port, sizeof record.port).c_str());
  m_nvrList.SetItemText(row, 3, Field(net.mask, sizeof net.mask).c_str());
  m_nvrList.SetItemText(row, 4, Field(net.gateway, sizeof net.gateway).c_str());
  m_nvrList.SetItemText(row, 5, Field(net.dns, sizeof net.dns).c_str());
  m_nvrList.SetItemText(row, 6, Field(record.deviceId, sizeof record.deviceId).c_str());
  char dhcp[16];
  // The flag is stored as plain text, and ShowNetworkOfRow later compares this cell with "0".
  std::snprintf(dhcp, sizeof dhcp, "%i", net.dhcp);
  m_nvrList.SetItemText(row, 7, dhcp);
  // The record stays with its row, so a later port change can send it.
  m_nvrList.SetItemData(row, static_cast<DWORD_PTR>(m_searchRecords.size()));
  // The row took size() before this push, so its item data is the index of the record added here:
  // 0 for the first, 1 for the second.
  m_searchRecords.push_back(record);
  ++m_rowCount;
}

// The search starts before the first row and gives the first selected one, or -1 when none is. The
// cast is there because GetNextItem is called on a list that is const in this method.
int CReelnestDlg::SelectedNvrRow() const { return const_cast<CListCtrl&>(m_nvrList).GetNextItem(-1, LVNI_SELECTED); }

CString CReelnestDlg::NvrCell(int row, int column) const { return m_nvrList.GetItemText(row, column); }

void CReelnestDlg::EnableAddressFields(BOOL enable) {
  for (int id : kNetworkFields) GetDlgItem(id)->EnableWindow(enable);
}

void CReelnestDlg::ShowNetworkOfRow(int row) {
  for (int column = 1; column <= 4; ++column) {
    // Cell 1 fills field 0, and cells 3, 4 and 5 fill fields 1, 2 and 3. Cell 2 holds the port,
    // which is no IP address and is set separately below.
    const int field = kNetworkFields[column == 1 ? 0 : column - 2 + 1];
    SetAddressField(GetDlgItem(field), NvrCell(row, column == 1 ? 1 : column + 1));
  }
  SetDlgItemText(IDC_NET_PORT, NvrCell(row, 2));
  // Every text but "0" counts as DHCP on, and the four address fields are then locked.
  const BOOL dhcp = NvrCell(row, 7) != "0";
  CheckDlgButton(IDC_DHCP, dhcp ? BST_CHECKED : BST_UNCHECKED);
  EnableAddressFields(!dhcp);
}

void CReelnestDlg::OnNvrListClick(NMHDR*, LRESULT* result) {
  const int row = SelectedNvrRow();
  // With no row selected the fields keep what they show.
  if (row >= 0) ShowNetworkOfRow(row);
  *result = 0;
}

void CReelnestDlg::OnDhcp() { EnableAddressFields(!IsDlgButtonChecked(IDC_DHCP)); }

void CReelnestDlg::OnNvrListDoubleClick(NMHDR*, LRESULT* result) {
  OnLoginButton();
  *result = 0;
}

// Address and port come from the selected row, not from the editable network fields, so an edit
// not yet sent to the device does not change where the login goes.
void CReelnestDlg::OnLoginButton() {
  const int row = SelectedNvrRow();
  if (row < 0) return;
  unsigned short port = 0;
  if (!ParsePort(static_cast<const char*>(NvrCell(row, 2)), &port)) {
    Login("", 0, "", "");  // a row without a usable port logs in nowhere, as a failed login
    return;
  }
  CString user, password;
  GetDlgItemText(IDC_USER, user);
  GetDlgItemText(IDC_PASSWORD, password);
  Login(NvrCell(row, 1), port, user, password);
}

void CReelnestDlg::OnSetNetwork() {
  const int row = SelectedNvrRow();
  if (row < 0) return;
  CString port;
  GetDlgItemText(IDC_NET_PORT, port);
  // The port is sent only when its text differs from the row's, and before the addresses. The
  // address settings are sent in either case.
  if (port != NvrCell(row, 2)) SetPort(row);
  SetNetwork(row);
}

void CReelnestDlg::SetNetwork(int row) {
  if (!m_scoutHandle || !Scoutkit().setNetwork) return;
  const CString deviceId = NvrCell(row, 6);
  CString user, password;
  GetDlgItemText(IDC_USER, user);
  GetDlgItemText(IDC_PASSWORD, password);
  ScoutNetConfig config;
  // With DHCP on, nothing below fills the address fields, so they go out as empty strings.
  std::memset(&config, 0, sizeof config);
  config.dhcp = config.dhcp2 = IsDlgButtonChecked(IDC_DHCP) ? 1 : 0;
  if (!config.dhcp) {
    CString text;
    GetDlgItemText(IDC_NET_ADDRESS, text);
    CopyText(config.address, sizeof config.address, text);
    GetDlgItemText(IDC_NET_MASK, text);
    CopyText(config.mask, sizeof config.mask, text);
    GetDlgItemText(IDC_NET_GATEWAY, text);
    CopyText(config.gateway, sizeof config.gateway, text);
    GetDlgItemText(IDC_NET_DNS, text);
    CopyText(config.dns, sizeof config.dns, text);
    // The dialog has a single DNS field, so both DNS entries get the same text.
    CopyText(config.dns2, sizeof config.dns2, text);
  }
  ScoutNetworkTarget target{deviceId, user, password};
  Scoutkit().setNetwork(m_scoutHandle, &target, SCOUT_SET_ADDRESS, &config);
}

// Unlike SetNetwork, which names the device by its ID, this hands over the whole record found in
// the search. The row's item data leads to it and is checked against the record count first.
void CReelnestDlg::SetPort(int row) {
  if (!m_scoutHandle || !Scoutkit().setNetwork) return;
  const DWORD_PTR index = m_nvrList.GetItemData(row);
  if (index >= m_searchRecords.size()) return;
  CString port, user, password;
  GetDlgItemText(IDC_NET_PORT, port);
  // Only the validity of the port matters here, hence the null result; the text itself is what
  // gets sent.
  if (!ParsePort(static_cast<const char*>(port), nullptr)) return;
  GetDlgItemText(IDC_USER, user);
  GetDlgItemText(IDC_PASSWORD, password);
  ScoutPortTarget target{&m_searchRecords[index], user, password};
  Scoutkit().setNetwork(m_scoutHandle, &target, SCOUT_SET_PORT, static_cast<const char*>(port));
}

void CReelnestDlg::OnWebPage() {
  const int row = SelectedNvrRow();
  if (row < 0) return;
  const std::string url = WebPageUrl(static_cast<const char*>(NvrCell(row, 1)), static_cast<const char*>(NvrCell(row, 2)));
  // An empty result means no page address could be made from the row, and nothing is opened.
  if (url.empty()) return;
  // Only the checked address goes to the shell, as a document to open; no command line is made.
  seams::LaunchShellOpen("open", url.c_str(), SW_SHOWNORMAL);
}

void CReelnestDlg::OnPlayer() {
  std::wstring program = AfxWide(m_lang.GetProgramFolder() + "VXPlayer.exe");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // The path goes in as the program name with no command line, so spaces in the folder cannot
  // split it. Closing both handles afterwards does not end the player; it only gives up this
  // process's hold on it.
  if (::CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
}
