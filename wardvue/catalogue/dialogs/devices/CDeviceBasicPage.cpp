/*
 * Moves one device's general settings between the controls, the stored record and the device list.
 * CreatePage keeps the name by which OnInitDialog loads the stored values. Validate has to run
 * before Save, because Save reads the controls again through Entered and does not check them
 * itself. A series is handled as a letter attached to its combo box item, so the displayed name
 * plays no part in what is stored.
 */
#include "dialogs/devices/CDeviceBasicPage.h"

#include <cstdlib>
#include <cstring>

#include "CatalogueText.h"
#include "language/SeriesNames.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/DeviceListReceiver.h"
#include "records/CatalogueChecks.h"
#include "res/CatalogueResource.h"

namespace catalogue {

namespace {

// Builds the list entry that Save passes to AppendDevice as a raw pointer; Save does not delete it
// afterwards. The braces value-initialise the struct, so fields not assigned below start as zero
// or at their declared default.
_stDEVINFO* NewDeviceEntry(const DeviceGeneral& d) {
  auto* device = new _stDEVINFO{};
  AfxCopyUtf8(device->devId, sizeof device->devId, d.deviceId);
  AfxCopyUtf8(device->devPassw, sizeof device->devPassw, d.devicePassword);
  AfxCopyUtf8(device->alias, sizeof device->alias, d.name);
  AfxCopyUtf8(device->address, sizeof device->address, d.address);
  device->port = static_cast<std::uint16_t>(d.port);
  device->constantChar = '3';
  device->constantByte = 11;
  device->seriesLetter = d.series;
  AfxCopyUtf8(device->account, sizeof device->account, d.account);
  AfxCopyUtf8(device->password, sizeof device->password, d.password);
  return device;
}

}  // namespace

CDeviceBasicPage::CDeviceBasicPage() : CDialog(IDD_DEVICE_GENERAL, nullptr) {}

// The name is kept before Create because Create runs OnInitDialog before it returns, and that
// already needs it. The area has to be in the parent's client coordinates, as MoveWindow places a
// child window by them.
BOOL CDeviceBasicPage::CreatePage(CWnd* parent, const CRect& area, const char* name) {
  m_name = name ? name : "";
  if (!Create(IDD_DEVICE_GENERAL, parent)) return FALSE;
  MoveWindow(area.left, area.top, area.Width(), area.Height());
  return TRUE;
}

BOOL CDeviceBasicPage::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  m_title = Text("#0228");
  SendDlgItemMessageW(m_hWnd, IDC_ADDRESS, EM_LIMITTEXT, kMaxAddressBytes, 0);
  // Five characters hold the largest port number, 65535; whether the text is a valid port is left
  // to ParsePort.
  SendDlgItemMessageW(m_hWnd, IDC_PORT, EM_LIMITTEXT, 5, 0);
  SendDlgItemMessageW(m_hWnd, IDC_ACCOUNT, EM_LIMITTEXT, kMaxCredentialChars, 0);
  SendDlgItemMessageW(m_hWnd, IDC_PASSWORD, EM_LIMITTEXT, kMaxCredentialChars, 0);
  FillSeries();
  DeviceGeneral stored;
  if (!m_name.IsEmpty() && ReadDeviceGeneral(m_name, stored)) {
    SetDlgItemText(IDC_ADDRESS, stored.address);
    CString port;
    port.Format("%u", stored.port);
    SetDlgItemText(IDC_PORT, port);
    SetDlgItemText(IDC_ACCOUNT, stored.account);
    SetDlgItemText(IDC_PASSWORD, stored.password);
    SelectSeries(stored.series);
  }
  return TRUE;
}

// Each letter is stored at the index CB_ADDSTRING returns, not at i: skipped series make the two
// differ, and a sorted box may insert an item before others.
void CDeviceBasicPage::FillSeries() {
  CComboBox* series = static_cast<CComboBox*>(GetDlgItem(IDC_SERIES));
  HWND combo = series->GetSafeHwnd();
  int listed = 0;
  for (int i = 0; i < kSeriesCount; ++i) {
    const char letter = g_seriesLetters[i];
    // The search dialog uses 'A' for all series together, so it is not offered as the series of a
    // single device.
    if (letter == 'A' || g_seriesNames[i].IsEmpty()) continue;
    const std::wstring name = AfxWide(g_seriesNames[i]);
    const LRESULT index = ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::SendMessageW(combo, CB_SETITEMDATA, index, static_cast<LPARAM>(letter));
    ++listed;
  }
  // With one series there is nothing to choose, so it is selected and the box hidden;
  // SelectedSeries goes on reading the hidden box.
  if (listed == 1) {
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    GetDlgItem(IDC_SERIES)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_SERIES_LABEL)->ShowWindow(SW_HIDE);
  }
}

// A letter that is not listed leaves the current selection as it is.
void CDeviceBasicPage::SelectSeries(char letter) {
  HWND combo = GetDlgItem(IDC_SERIES)->GetSafeHwnd();
  const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (static_cast<char>(::SendMessageW(combo, CB_GETITEMDATA, i, 0)) == letter) {
      ::SendMessageW(combo, CB_SETCURSEL, i, 0);
      return;
    }
  }
}

char CDeviceBasicPage::SelectedSeries() const {
  HWND combo = ::GetDlgItem(m_hWnd, IDC_SERIES);
  const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return 0;
  return static_cast<char>(::SendMessageW(combo, CB_GETITEMDATA, index, 0));
}

CString CDeviceBasicPage::Field(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

// The answer of ParsePort is not looked at, since Validate has already refused text that does not
// parse. deviceId is left for Save to set when it modifies a device.
DeviceGeneral CDeviceBasicPage::Entered(const char* name) const {
  DeviceGeneral device;
  device.name = name;
  device.series = SelectedSeries();
  device.address = Field(IDC_ADDRESS);
  ParsePort(Field(IDC_PORT), device.port);
  device.account = Field(IDC_ACCOUNT);
  device.password = Field(IDC_PASSWORD);
  return device;
}

// Tests in a fixed order and keeps the first refusal. A valid address is written back to its box
// before the later tests, so it stays normalised even if one of them refuses, and Save picks up
// that form. Account and password have to be filled in for series 'H' alone, but have to be
// storable text for the others too.
bool CDeviceBasicPage::Validate(bool adding) {
  const char* refusal = nullptr;
  CString address = Field(IDC_ADDRESS), normalised;
  unsigned port = 0;
  const bool portValid = ParsePort(Field(IDC_PORT), port);
  const char series = SelectedSeries();
  if (!series) {
    refusal = "#0209";
  } else if (address.IsEmpty()) {
    refusal = "#0213";
  } else if (!NormaliseAddress(address, normalised)) {
    refusal = "#0214";
  } else {
    SetDlgItemText(IDC_ADDRESS, normalised);
    // The duplicate test is for new devices, as a stored one would meet its own address and port.
    // It needs a parsed port, so a bad port skips it and is refused by the next branch.
    if (adding && portValid && AddressAndPortTaken(normalised, port))
      refusal = "#0215";
    else if (!portValid)
      refusal = "#0216";
    else if (series == 'H' && Field(IDC_ACCOUNT).IsEmpty())
      refusal = "#0217";
    else if (series == 'H' && Field(IDC_PASSWORD).IsEmpty())
      refusal = "#0218";
    else if (!IsRecordText(Field(IDC_ACCOUNT)) || !IsRecordText(Field(IDC_PASSWORD)))
      refusal = kTextNotStorable;
  }
  if (!refusal) return true;
  ShowRefusal(m_hWnd, FormatText(refusal, m_title));
  return false;
}

// The receiver is told after the store has succeeded, so a failed store leaves the device list
// unchanged. A new device goes to it as a complete entry, a modified one as an update of the
// general fields under its name.
bool CDeviceBasicPage::Save(bool adding, const char* name, DeviceListReceiver* receiver) {
  DeviceGeneral device = Entered(name);
  if (adding) {
    if (!StoreNewDevice(EditorDeviceValue(device), name)) {
      ShowRefusal(m_hWnd, Text(kNotStored));
      return false;
    }
    if (receiver) receiver->AppendDevice(NewDeviceEntry(device));
    return true;
  }
  device.deviceId = name;
  if (!UpdateDeviceGeneral(device)) {
    ShowRefusal(m_hWnd, Text(kNotStored));
    return false;
  }
  if (receiver) {
    DeviceUpdate update;
    update.fields = device;
    receiver->UpdateDeviceRecord(name, DeviceListReceiver::kGeneralInfo, update);
  }
  return true;
}

// The series stays selected, so several devices of one series can be entered in a row.
void CDeviceBasicPage::ClearFields() {
  for (int id : {IDC_ADDRESS, IDC_PORT, IDC_ACCOUNT, IDC_PASSWORD}) SetDlgItemText(id, "");
}

BOOL CDeviceBasicPage::PreTranslateMessage(MSG* msg) {
  if (IsPageDialogKey(m_hWnd, msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

}  // namespace catalogue
