#pragma once
// The alarm log viewer: one device's alarms of a day and a time window, newest first, with
// whether a snapshot or a recording was made; the device's snapshot or record folder opened
// from a row; the listed window deleted from the log. Queries and the deletion run on one worker
// at a time, which works on copies and posts its rows; only the dialog's thread touches the
// controls.
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "controls/CHyperlinkStatic.h"
#include "mfc/MfcWindows.h"
#include "records/AlarmLogQueries.h"

namespace catalogue {

class CAlarmLogDialog : public CDialog {
 public:
  CAlarmLogDialog();
  ~CAlarmLogDialog() override;

  // Set by the opener: the device whose alarms are listed.
  CString m_device;
  // The clock of the today query (tests give a fixed time).
  std::function<CTime()> m_now;

  bool IsBusy() const { return m_busy.load(); }
  // The folder a double click on a row's snapshot (column 4) or record (column 5) cell opens:
  // "<root>Snap\<name>" or "<root>Record\<name>", the root being the storage folder or, when
  // none is set, the program folder. Empty for a name that is no device name.
  static CString AlarmFolder(const char* name, bool recording);
  // Fills a report list of the viewer's six columns with rows, numbered from the bottom.
  static void FillList(CListCtrl& list, const std::vector<AlarmRow>& rows);

 protected:
  enum : UINT { UM_ALARM_ROWS = WM_APP + 0x322 };
  enum Job : int { kToday, kPeriod, kDelete };
  struct Worker;
  struct Result {
    std::vector<AlarmRow> rows;
    bool ok = true;
  };

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnToday();
  void OnQuery();
  void OnDelete();
  void OnCloseButton();
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnRows(WPARAM job, LPARAM rows);

  bool ReadWindow(AlarmWindow& window) const;
  void SetPickers(const AlarmWindow& window);
  void SetSummary(int count);
  static DWORD WINAPI RunWorker(void* worker);
  // Starts work on a worker thread unless one runs; false when one runs.
  bool Start(Job job, std::function<Result(const std::atomic<bool>&)> work);
  // Asks the worker to stop and waits for it (bounded); its late rows are dropped.
  void StopWorker();

  CListCtrl m_list;
  CHyperlinkStatic m_today;
  std::atomic<bool> m_busy{false};
  std::shared_ptr<Worker> m_worker;
  HANDLE m_thread = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
