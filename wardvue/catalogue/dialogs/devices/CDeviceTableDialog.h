#pragma once
// The device table ("search and add"): a series is picked and searched on the LAN, every device
// that answers becomes a row of the grid, the operator names and ticks rows and OK stores the
// ticked ones as new devices, hands them to the device list and takes their rows away. The
// dialog ends with IDOK once no found row is left.
#include <set>
#include <string>
#include <vector>

#include "gridctrl/CGridCtrl.h"
#include "mfc/MfcWindows.h"
#include "records/FoundDevices.h"
#include "records/SearchResults.h"

class DeviceListReceiver;

namespace catalogue {

class CDeviceTableDialog : public CDialog {
 public:
  // Found-device rows the table lists at most; answers beyond them are dropped, and the
  // operator is told once per search.
  enum : int { kMaxFoundRows = 256 };

  CDeviceTableDialog();
  ~CDeviceTableDialog() override;

  // The device list that receives the stored devices (may stay null).
  DeviceListReceiver* m_owner = nullptr;

  // The series letter of the last search: 'H' until the first, 'A' after a search of all.
  char SearchLetter() const { return m_searchLetter; }
  // The found-device rows as the grid holds them now.
  std::vector<FoundRow> FoundRows() const;

  // The search callback of every registration; any module thread, any time (user: a token).
  static void __stdcall OnSearchResult(char letter, void* block, void* user);

 protected:
  enum : UINT { UM_SEARCH_RESULT = WM_APP + 0x321 };

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnSearch();
  void OnInvert();
  void OnDestroy();
  LRESULT OnSearchResultMessage(WPARAM, LPARAM result);

  void SetUpGrid();
  void ResetGrid();
  void AddFoundRow(const FoundRow& row);
  void RemoveStoredRows(const std::vector<RowSave>& saved);
  // The names a found device may not take: those of device.db (read once per search) and of
  // the rows listed now, folded for comparing regardless of case.
  std::set<std::wstring> TakenNames();
  // Ends the registrations of this dialog and frees answers still queued for it.
  void StopSearch();

  CGridCtrl m_grid;
  char m_searchLetter = 'H';
  std::set<std::string> m_addresses;
  std::set<std::wstring> m_storedNames;
  bool m_storedNamesRead = false;
  bool m_rowsCapped = false;
  void* m_token = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
