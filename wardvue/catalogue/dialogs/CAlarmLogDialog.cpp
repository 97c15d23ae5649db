/*
 * Shows a device's logged alarms and runs each query or deletion on a worker thread. A button
 * handler copies the device name and time window into a job, Start marks the dialog busy and
 * launches RunWorker, and the Result returns as a posted UM_ALARM_ROWS. OnRows puts it on screen
 * and calls StopWorker, which releases the thread and clears m_busy for the next job. Closing goes
 * through StopWorker as well, while the window still exists, so that results left in its queue can
 * be freed.
 */
#include "dialogs/CAlarmLogDialog.h"

#include <mutex>

#include "CatalogueText.h"
#include "app/AppGlobals.h"
#include "records/CatalogueChecks.h"
#include "res/CatalogueResource.h"
#include "seams/Launcher.h"
#include "settings/SystemSettings.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace catalogue {

namespace {

constexpr int kSnapshotColumn = 4;
constexpr int kRecordColumn = 5;
// How long closing waits for a worker before it leaves it to end alone.
constexpr DWORD kWorkerStopWaitMs = 10000;

bool IsDirectory(const CString& path) {
  const DWORD attributes = GetFileAttributesW(AfxWide(path).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so a missing path must be
  // ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CDateTimeCtrl* Picker(const CWnd& dialog, int id) { return static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id)); }

SYSTEMTIME PickerTime(const CWnd& dialog, int id) {
  SYSTEMTIME time = {};
  Picker(dialog, id)->GetTime(&time);
  return time;
}

}  // namespace

// What a worker shares with its dialog: the window to post to (null once the dialog stopped
// listening) and the stop request.
struct CAlarmLogDialog::Worker {
  // Guards window: the worker holds it from the test to the post, so once StopWorker has cleared
  // window no further message can arrive.
  std::mutex lock;
  HWND window = nullptr;
  std::atomic<bool> keepGoing{true};
  Job job = kToday;
  // Captures copies, not the dialog, since a late worker can outlive it.
  std::function<Result(const std::atomic<bool>&)> work;
};

BEGIN_MESSAGE_MAP(CAlarmLogDialog, CDialog)
  ON_BN_CLICKED(IDC_LOG_TODAY, &CAlarmLogDialog::OnToday)
  ON_BN_CLICKED(IDC_LOG_QUERY, &CAlarmLogDialog::OnQuery)
  ON_BN_CLICKED(IDC_LOG_DELETE, &CAlarmLogDialog::OnDelete)
  ON_BN_CLICKED(IDC_SAVE, &CAlarmLogDialog::OnCloseButton)
  ON_NOTIFY(NM_DBLCLK, IDC_LOG_LIST, &CAlarmLogDialog::OnListDoubleClick)
  ON_MESSAGE(UM_ALARM_ROWS, &CAlarmLogDialog::OnRows)
END_MESSAGE_MAP()

CAlarmLogDialog::CAlarmLogDialog() : CDialog(IDD_ALARM_LOG, nullptr), m_now([] { return CTime::GetCurrentTime(); }) {}

// OnOK and OnCancel have already stopped the worker; this covers a dialog that goes away by
// another route.
CAlarmLogDialog::~CAlarmLogDialog() { StopWorker(); }

BOOL CAlarmLogDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  m_list.SubclassDlgItem(IDC_LOG_LIST, this);
  m_today.SubclassDlgItem(IDC_LOG_TODAY, this);
  m_today.SetUrl("");
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CStringArray captions;
  const CString names = Text("#0061");
  int start = 0;
  // "#0061" holds the captions separated by commas. Missing ones come out empty: "A,B" gives "A",
  // "B" and three empty captions.
  for (int i = 0; i < 5; ++i) {
    const int comma = names.Find(',', start);
    captions.Add(comma < 0 ? names.Mid(start) : names.Mid(start, comma - start));
    start = comma < 0 ? names.GetLength() : comma + 1;
  }
  // Column 0 has no width: it carries the alias that a double click reads back to find the folder.
  // The captions therefore start at column 1.
  static const struct {
    int width, format;
  } columns[6] = {{0, LVCFMT_LEFT}, {40, LVCFMT_LEFT}, {130, LVCFMT_LEFT},
                  {95, LVCFMT_LEFT}, {50, LVCFMT_CENTER}, {50, LVCFMT_CENTER}};
  for (int col = 0; col < 6; ++col)
    m_list.InsertColumn(col, col == 0 ? CString() : captions[col - 1], columns[col].format, columns[col].width);
  OnToday();
  return TRUE;
}

void CAlarmLogDialog::SetSummary(int count) {
  const char* key = "#0204";
  // Falls back to a usable format instead of the key, so the summary still reads like "gate: 12".
  const CString format = g_language.GetText(key) ? g_language.GetFormat(key) : CString("%s: %d");
  CString summary;
  summary.Format(format, static_cast<const char*>(m_device), count);
  SetDlgItemText(IDC_LOG_SUMMARY, summary);
}

void CAlarmLogDialog::SetPickers(const AlarmWindow& window) {
  Picker(*this, IDC_LOG_DAY)->SetTime(window.start);
  Picker(*this, IDC_LOG_START)->SetTime(window.start);
  Picker(*this, IDC_LOG_END)->SetTime(window.end);
}

// False when MakeAlarmWindow refuses the pickers' values; the handlers then start nothing.
bool CAlarmLogDialog::ReadWindow(AlarmWindow& window) const {
  return MakeAlarmWindow(PickerTime(*this, IDC_LOG_DAY), PickerTime(*this, IDC_LOG_START),
                         PickerTime(*this, IDC_LOG_END), window);
}

void CAlarmLogDialog::OnToday() {
  if (IsBusy()) return;
  // The count stays 0 until OnRows brings the rows.
  SetSummary(0);
  m_list.DeleteAllItems();
  const AlarmWindow window = TodayWindow(m_now());
  SetPickers(window);
  const CString device = m_device;
  Start(kToday, [device, window](const std::atomic<bool>& keepGoing) {
    return Result{QueryAlarms(device, window, &keepGoing), true};
  });
}

void CAlarmLogDialog::OnQuery() {
  AlarmWindow window;
  if (IsBusy() || !ReadWindow(window)) return;
  m_list.DeleteAllItems();
  const CString device = m_device;
  // The button is disabled only once the worker runs, because OnRows is what enables it again
  // after a kPeriod job.
  if (Start(kPeriod, [device, window](const std::atomic<bool>& keepGoing) {
        return Result{QueryAlarms(device, window, &keepGoing), true};
      }))
    GetDlgItem(IDC_LOG_QUERY)->EnableWindow(FALSE);
}

void CAlarmLogDialog::OnDelete() {
  AlarmWindow window;
  // The pickers are read after the answer, so the deletion covers what they show at that moment.
  if (IsBusy() || !AskYesNo(m_hWnd, Text("#0206")) || !ReadWindow(window)) return;
  const CString device = m_device;
  // The deletion takes no notice of keepGoing: closing meanwhile waits for it, up to
  // kWorkerStopWaitMs.
  Start(kDelete, [device, window](const std::atomic<bool>&) { return Result{{}, DeleteAlarms(device, window)}; });
}

bool CAlarmLogDialog::Start(Job job, std::function<Result(const std::atomic<bool>&)> work) {
  bool idle = false;
  // Tests and claims the busy flag in one step, so a second job cannot start beside the first.
  if (!m_busy.compare_exchange_strong(idle, true)) return false;
  StopWorker();  // a finished worker's handle
  // StopWorker has just cleared the flag claimed above.
  m_busy = true;
  auto worker = std::make_shared<Worker>();
  worker->window = m_hWnd;
  worker->job = job;
  worker->work = std::move(work);
  m_worker = worker;
  // A thread takes a plain pointer, so a shared_ptr on the heap carries the worker's own
  // reference. RunWorker deletes it, or the failure branch below if no thread starts.
  auto* handed = new std::shared_ptr<Worker>(worker);
  m_thread = wvthread::StartThread("alarm log worker", &CAlarmLogDialog::RunWorker, handed);
  if (!m_thread) {
    delete handed;
    m_worker.reset();
    m_busy = false;
    return false;
  }
  return true;
}

DWORD WINAPI CAlarmLogDialog::RunWorker(void* handed) {
  std::shared_ptr<Worker> worker = *static_cast<std::shared_ptr<Worker>*>(handed);
  delete static_cast<std::shared_ptr<Worker>*>(handed);
  // Runs without the lock, so StopWorker can clear window while a long query is still going.
  auto* result = new Result(worker->work(worker->keepGoing));
  std::lock_guard<std::mutex> hold(worker->lock);
  // A successful post hands the result to the dialog's queue; otherwise it is still owned here and
  // deleted.
  if (!worker->window || !::PostMessageW(worker->window, UM_ALARM_ROWS, worker->job, reinterpret_cast<LPARAM>(result)))
    delete result;
  return 0;
}

void CAlarmLogDialog::StopWorker() {
  if (m_worker) {
    // The order matters: ask the worker to stop, cut off its posting, wait, then empty the queue.
    // Emptying it earlier could miss a last result.
    m_worker->keepGoing = false;
    std::lock_guard<std::mutex> hold(m_worker->lock);
    m_worker->window = nullptr;
  }
  if (m_thread) {
    // The worker keeps its own state: one that is late is let go.
    if (WaitForSingleObject(m_thread, kWorkerStopWaitMs) != WAIT_OBJECT_0)
      wvthread::ReportLateThread("alarm log worker", kWorkerStopWaitMs);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  m_worker.reset();
  if (m_hWnd) {
    MSG message;
    // Each message owns a Result that nobody else would free; the range leaves the window's other
    // messages in place.
    while (::PeekMessageW(&message, m_hWnd, UM_ALARM_ROWS, UM_ALARM_ROWS, PM_REMOVE))
      delete reinterpret_cast<Result*>(message.lParam);
  }
  m_busy = false;
}

LRESULT CAlarmLogDialog::OnRows(WPARAM job, LPARAM posted) {
  // Takes ownership at once, so the rows are freed on every way out.
  std::unique_ptr<Result> result(reinterpret_cast<Result*>(posted));
  if (job == kDelete) {
    // The list is cleared even when the deletion failed; the refusal then tells the user.
    m_list.DeleteAllItems();
    if (!result->ok) ShowRefusal(m_hWnd, Text(kNotStored));
  } else {
    FillList(m_list, result->rows);
    if (job == kToday) SetSummary(static_cast<int>(result->rows.size()));
    if (job == kPeriod) GetDlgItem(IDC_LOG_QUERY)->EnableWindow(TRUE);
  }
  // Posting was the worker's last real step, so this wait is short. It also clears m_busy, which
  // lets the buttons work again.
  StopWorker();
  return 0;
}

void CAlarmLogDialog::FillList(CListCtrl& list, const std::vector<AlarmRow>& rows) {
  list.DeleteAllItems();
  const CString triggers = Text("#0170");
  const int count = static_cast<int>(rows.size());
  for (int i = 0; i < count; ++i) {
    const AlarmRow& row = rows[i];
    CString number;
    // Numbers run down the list: three rows show 3, 2, 1, so the oldest alarm is number 1.
    number.Format("%d", count - i);
    list.InsertItem(i, row.alias);
    list.SetItemText(i, 1, number);
    list.SetItemText(i, 2, row.dateTime);
    list.SetItemText(i, 3, TriggerText(row.type, triggers));
    list.SetItemText(i, kSnapshotColumn, row.snapshot ? "Y" : "");
    list.SetItemText(i, kRecordColumn, row.recording ? "Y" : "");
  }
}

CString CAlarmLogDialog::AlarmFolder(const char* name, bool recording) {
  // The name becomes part of a path, so it is checked before it is joined.
  if (!IsValidDeviceName(name)) return CString();
  CString root = g_settings.file_path[0] ? CString(g_settings.file_path) : g_appDir;
  // Adds a separator only where the root lacks one: "D:\cam" and "gate" give "D:\cam\Record\gate"
  // for recordings. The empty test keeps the index from becoming -1.
  if (!root.IsEmpty() && root[root.GetLength() - 1] != '\\' && root[root.GetLength() - 1] != '/') root += "\\";
  return root + (recording ? "Record\\" : "Snap\\") + name;
}

void CAlarmLogDialog::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
  const int row = activate->iItem, column = activate->iSubItem;
  // iItem is -1 for a double click outside the rows.
  if (row < 0 || (column != kSnapshotColumn && column != kRecordColumn)) return;
  // FillList writes "Y" only where the alarm has a snapshot or recording.
  if (m_list.GetItemText(row, column) != "Y") return;
  const CString folder = AlarmFolder(m_list.GetItemText(row, 0), column == kRecordColumn);
  if (folder.IsEmpty()) return;
  if (!IsDirectory(folder)) {
    ShowRefusal(m_hWnd, folder + "\r\n" + Text("#0205"));
    return;
  }
  seams::LaunchShellOpen("explore", folder, SW_SHOWNORMAL);
}

void CAlarmLogDialog::OnCloseButton() {
  // Stops before EndDialog, while m_hWnd can still be searched for posted results.
  StopWorker();
  EndDialog(IDOK);
}

void CAlarmLogDialog::OnOK() { OnCloseButton(); }

void CAlarmLogDialog::OnCancel() {
  StopWorker();
  EndDialog(IDCANCEL);
}

}  // namespace catalogue
