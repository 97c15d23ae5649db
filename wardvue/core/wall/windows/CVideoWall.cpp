/*
 * Divides the wall among a fixed array of panes and carries device callbacks to worker threads.
 * Layout gives the panes of the current page their index and rectangle and rebuilds the two
 * regions that Draw fills; hit tests and selection work from those indices and rectangles. On the
 * callback side a block is copied into a pool slot under a shared lock, queued, and handled by
 * that queue's own worker, which the first block starts. Teardown unhooks the callbacks under the
 * same lock, then waits for the workers, and only after that frees the panes.
 */
#include "wall/windows/CVideoWall.h"

#include <cstring>
#include <mutex>

#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "app/ClientMessages.h"
#include "devices/list/ClientFlags.h"
#include "panelkit/records/CPlayStateSet.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/PaneLinks.h"
#include "wall/windows/WallText.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"
#include "wall/alarms/ChannelStatus.h"
#include "wall/windows/WallLayout.h"

CVideoWall* volatile g_videoWall = nullptr;

namespace {

// Taken by every callback around its look at the wall and by the wall's teardown, so a block
// either reaches a living wall's pool or is dropped.
std::mutex& CallbackLock() {
  static std::mutex lock;
  return lock;
}

// The bound applies to each worker in turn, so the destructor can wait up to ten seconds in all.
constexpr DWORD kWorkerJoinMs = 5000;

}  // namespace

CVideoWall::CVideoWall(CWardappView* view, unsigned paneCount)
    : m_view(view),
      m_paneCount(paneCount),
      m_backgroundBrush(CreateSolidBrush(kBackgroundColour)),
      m_blackBrush(CreateSolidBrush(RGB(0, 0, 0))),
      m_gapRegion(CreateRectRgn(0, 0, 0, 0)),
      m_unusedRegion(CreateRectRgn(0, 0, 0, 0)),
      m_channels(new CPlayStateSet) {
  CPublicSet::m_pChnM = m_channels;
  for (int i = 0; i < kPaneCount; ++i) {
    m_panes[i] = new CVideoPane(view);
    m_panes[i]->Init();
  }
  ClearAllChannelStatus();
  m_panes[0]->m_selected = 1;
  // Published last and under the lock, so a callback on another thread sees either no wall or one
  // whose panes and pools are complete.
  std::lock_guard<std::mutex> hold(CallbackLock());
  CPublicSet::m_EventCallBack = &CVideoWall::OnDeviceEvent;
  CPublicSet::m_MsgAlarmCallBack = &CVideoWall::OnAlarmMessage;
  g_videoWall = this;
}

CVideoWall::~CVideoWall() {
  if (!StopWorkers(kWorkerJoinMs)) {
    // A worker still hands a block to a pane: the panes and the channel pool stay.
    DeleteObject(m_backgroundBrush);
    DeleteObject(m_blackBrush);
    return;
  }
  for (CVideoPane*& pane : m_panes) {
    delete pane;
    pane = nullptr;
  }
  DeleteObject(m_backgroundBrush);
  DeleteObject(m_blackBrush);
  DeleteObject(m_gapRegion);
  DeleteObject(m_unusedRegion);
  // Cleared only while it still points at this wall's pool, so a pool that another wall has
  // published since stays in place.
  if (CPublicSet::m_pChnM == m_channels) CPublicSet::m_pChnM = nullptr;
  delete m_channels;
}

// The lock covers only the unhooking and is let go before the waits, so a late callback finds no
// wall and returns instead of blocking. A worker looks at its flag between blocks, so the wait is
// for the block in hand, and blocks still queued stay unhandled. The second worker is stopped even
// when the first overruns its time.
bool CVideoWall::StopWorkers(DWORD ms) {
  {
    std::lock_guard<std::mutex> hold(CallbackLock());
    if (g_videoWall == this) {
      CPublicSet::m_EventCallBack = nullptr;
      CPublicSet::m_MsgAlarmCallBack = nullptr;
      g_videoWall = nullptr;
    }
  }
  // No callback reaches this wall any more, so no worker starts after this.
  InterlockedExchange(&m_alarmWorkerRunning, 0);
  InterlockedExchange(&m_eventWorkerRunning, 0);
  const bool alarmEnded = m_alarmThread.Stop(ms);
  const bool eventEnded = m_eventThread.Stop(ms);
  return alarmEnded && eventEnded;
}

// --- Layout and painting ------------------------------------------------------------------

void CVideoWall::Layout() {
  SetRectRgn(m_unusedRegion, 0, 0, 0, 0);
  const int first = static_cast<int>(m_paneCount * m_page);
  const int last = static_cast<int>(m_paneCount * (m_page + 1));
  for (int i = 0; i < kPaneCount; ++i) {
    // Panes off the page get index -1 and an empty rectangle, so neither Draw nor a hit test picks
    // them up.
    if (i < first || i >= last) {
      m_panes[i]->SetIndex(-1);
      m_panes[i]->SetRect(RECT{0, 0, 0, 0});
    }
  }
  // The gap starts as the whole wall and loses each cell in turn; what is left at the end lies
  // between and beside the cells.
  SetRectRgn(m_gapRegion, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
  for (const WallCell& cell : LayoutWallCells(m_paneCount, m_page, m_rect)) {
    HRGN cellRegion = CreateRectRgnIndirect(&cell.rect);
    // A late page can run past the 64 panes: with 9 cells, page 7 holds numbers 63 to 71, so only
    // 63 has a pane and the other eight cells join the unused region.
    if (cell.window < kPaneCount) {
      m_panes[cell.window]->SetIndex(static_cast<short>(cell.window));
      m_panes[cell.window]->SetRect(cell.rect);
    } else {
      CombineRgn(m_unusedRegion, m_unusedRegion, cellRegion, RGN_OR);
    }
    CombineRgn(m_gapRegion, m_gapRegion, cellRegion, RGN_DIFF);
    DeleteObject(cellRegion);
  }
}

void CVideoWall::SetLayout(unsigned count) {
  if (count == m_paneCount) return;
  const unsigned old = m_paneCount;
  m_page = 0;
  m_zoomedIndex = -1;
  m_paneCount = count;
  Layout();
  // With fewer cells, a selection among the dropped windows moves to the last one kept: going from
  // 16 to 4 with window 9 selected selects window 3.
  if (count < old) {
    bool lostSelection = false;
    for (int i = static_cast<int>(old) - 1; i >= static_cast<int>(count); --i) {
      if (i >= kPaneCount) continue;
      m_panes[i]->SetIndex(-1);
      if (m_panes[i]->m_selected) {
        m_panes[i]->m_selected = 0;
        lostSelection = true;
      }
    }
    if (lostSelection) m_panes[count - 1]->m_selected = 1;
  }
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(TRUE);
}

void CVideoWall::SetPage(unsigned page) {
  m_page = page;
  m_zoomedIndex = -1;
  Layout();
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(TRUE);
}

void CVideoWall::OnResize(const RECT& rect) {
  m_rect = rect;
  Layout();
}

void CVideoWall::Draw(HDC dc) {
  FillRgn(dc, m_gapRegion, m_backgroundBrush);
  FillRgn(dc, m_unusedRegion, m_blackBrush);
  for (CVideoPane* pane : m_panes) {
    // Bit 0x8000 is the sign of a 16-bit index, so -1 is skipped, while -2 is let through as the
    // one negative index that is still drawn.
    if (!(pane->m_index & 0x8000) || pane->m_index == -2) pane->Draw(dc);
  }
}

// --- Hit tests and selection ----------------------------------------------------------------

int CVideoWall::HitTestIndex(int x, int y) const {
  // While a window is zoomed it answers for every point, gap included.
  if (m_zoomedIndex >= 0) return m_zoomedIndex;
  const POINT point{x, y};
  for (CVideoPane* pane : m_panes) {
    if (pane->m_index >= 0 && PtInRect(&pane->m_rect, point)) return pane->m_index;
  }
  return -1;
}

// A point in the gap gives -1, which GetPane turns into null. The index is used as an array place,
// which is right once Layout has numbered the panes.
CVideoPane* CVideoWall::HitTestPane(int x, int y) const { return GetPane(HitTestIndex(x, y)); }

CVideoPane* CVideoWall::GetPane(int index) const {
  return index >= 0 && index < kPaneCount ? m_panes[index] : nullptr;
}

// The zoomed window counts as selected here, while GetSelectedPane goes by m_selected alone. A
// selected pane that lies off the current page gives -1, the same as no selection.
int CVideoWall::GetSelectedIndex() const {
  if (m_zoomedIndex >= 0) return m_zoomedIndex;
  for (CVideoPane* pane : m_panes) {
    if (pane->m_selected) return pane->m_index;
  }
  return -1;
}

CVideoPane* CVideoWall::GetSelectedPane() const {
  for (CVideoPane* pane : m_panes) {
    if (pane->m_selected) return pane;
  }
  return nullptr;
}

// Goes through all panes without stopping early, because each one other than the match must lose
// its selection and, with applyAudio, its voice link. Panes are matched by m_index, not by array
// place. Returns the index of the pane selected before, or -1.
int CVideoWall::SelectPane(int index, int applyAudio) {
  int previous = -1;
  for (CVideoPane* pane : m_panes) {
    if (pane->m_selected && previous < 0) previous = pane->m_index;
    const bool selected = pane->m_index == index;
    pane->m_selected = selected ? 1 : 0;
    if (!applyAudio) continue;
    _stDEVINFO device;
    if (!pane->CopyDevice(device) || !device.loginHandle) continue;
    const LoginHandle handle = device.loginHandle;
    if (pane->m_listening) CTRXM_SDKSet::SetMute(handle, 0, selected ? 1 : 0);
    if (pane->m_talking) {
      if (selected) {
        CTRXM_SDKSet::StartVoiceCom(handle, 0, nullptr, nullptr);
      } else {
        CTRXM_SDKSet::StopVoiceCom(handle);
      }
    }
  }
  return previous;
}

int CVideoWall::SelectPaneAndRepaint(int index) {
  const int previous = SelectPane(index, 1);
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(FALSE);
  return previous;
}

void CVideoWall::ClearSelection() {
  for (CVideoPane* pane : m_panes) pane->m_selected = 0;
}

// Adds to the selection without clearing it, so ClearSelection has to come first where one window
// is wanted. Hidden panes cannot match, since their rectangle is empty.
void CVideoWall::SelectAt(int x, int y) {
  const POINT point{x, y};
  for (CVideoPane* pane : m_panes) {
    if (PtInRect(&pane->m_rect, point)) {
      pane->m_selected = 1;
      return;
    }
  }
}

// Hands the on state to the surfaces of the other windows on the page and leaves window index as
// it is. m_zoomedIndex is not touched; that is SetZoomedIndex's part.
void CVideoWall::ZoomPane(int on, int index) {
  for (CVideoPane* pane : m_panes) {
    if (pane->m_index < 0 || pane->m_index == index) continue;
    pane->ShowSurface(on != 0);
  }
}

// Only the array places change. After swapping 2 and 5, the pane now in place 2 still carries
// index 5 and its old rectangle until Layout runs, through OnResize or SetPage; SetLayout with an
// unchanged count returns before it gets there.
void CVideoWall::SwapPanes(int first, int second) {
  if (first < 0 || second < 0 || first >= kPaneCount || second >= kPaneCount || first == second) return;
  CVideoPane* pane = m_panes[first];
  m_panes[first] = m_panes[second];
  m_panes[second] = pane;
}

// --- Windows for devices ------------------------------------------------------------------

CVideoPane* CVideoWall::FindFreePane(int& index) const {
  // Searches the whole array, so the free pane may lie on a page that is not shown.
  for (int i = 0; i < kPaneCount; ++i) {
    if (!m_panes[i]->HasDevice()) {
      index = i;
      return m_panes[i];
    }
  }
  index = -1;
  return nullptr;
}

CVideoPane* CVideoWall::AcquirePane(int& index) {
  HWND view = m_view ? m_view->GetSafeHwnd() : nullptr;
  if (view && GetWindowThreadProcessId(view, nullptr) != GetCurrentThreadId()) {
    // Windows are handed out (and the operator asked) on the UI thread only: a worker that sent
    // the question there could wait on a UI thread that waits for the worker.
    index = -1;
    return nullptr;
  }
  return AcquirePaneOnUiThread(index);
}

// Leaves index at -1 on each path that returns no pane: a batch start, no selection, or an answer
// other than yes.
CVideoPane* CVideoWall::AcquirePaneOnUiThread(int& index) {
  if (CVideoPane* pane = FindFreePane(index)) return pane;
  index = -1;
  if (BatchStartRunning()) return nullptr;
  CVideoPane* selected = GetSelectedPane();
  if (!selected) return nullptr;
  // Read before the box opens, since a modal box runs its own message loop and the layout may
  // change meanwhile.
  const int selectedIndex = selected->m_index;
  CString alias;
  selected->GetDeviceAlias(alias);
  CString question;
  CString format = g_language.GetFormat("#0289");
  // The text spells a line break as a backslash and an n, which becomes a real one here. A
  // translation must take the window number first and the alias second; window 0 is shown as 1.
  format.Replace("\\n", "\n");
  question.Format(format, selectedIndex + 1, static_cast<const char*>(alias));
  HWND owner = m_view ? m_view->GetSafeHwnd() : nullptr;
  if (ClientMessageBox(owner, question, WallText("#0182"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return nullptr;
  }
  SendToDeviceListPane(UM_STOP_PANE_VIDEO, 0, PointerParam(selected));
  index = selectedIndex;
  return selected;
}

CVideoPane* CVideoWall::FindPaneByChannel(int channel) const {
  // Negative numbers mean no channel, so they match no pane even if one holds the same value.
  if (channel < 0) return nullptr;
  for (CVideoPane* pane : m_panes) {
    if (pane->m_channel == channel) return pane;
  }
  return nullptr;
}

void CVideoWall::StopAll() {
  for (CVideoPane* pane : m_panes) {
    if (pane->m_playing) pane->StopVideo();
  }
}

int CVideoWall::SetShowMotionArea(int channel, int value) {
  if (channel < 0 || channel >= kPaneCount) return 0;
  m_showMotionArea[channel] = value;
  return 1;
}

int CVideoWall::GetShowMotionArea(int channel, int& value) const {
  if (channel < 0 || channel >= kPaneCount) return 0;
  value = m_showMotionArea[channel];
  return 1;
}

// --- Device callbacks and the two queues ----------------------------------------------------

void __stdcall CVideoWall::OnDeviceEvent(char seriesLetter, void* block, void*) {
  // The zero letter needs its own test, because strchr also finds the terminating null of its
  // string.
  if (!block || !seriesLetter || !std::strchr("BCHLMQ", seriesLetter)) return;
  // Held until the block is queued, so StopWorkers cannot unhook the wall halfway through a push.
  std::lock_guard<std::mutex> hold(CallbackLock());
  if (CVideoWall* wall = g_videoWall) wall->PushDeviceEvent(*static_cast<DeviceEventBlock*>(block));
}

void __stdcall CVideoWall::OnAlarmMessage(char, void* block, void*) {
  if (!block) return;
  std::lock_guard<std::mutex> hold(CallbackLock());
  if (CVideoWall* wall = g_videoWall) wall->PushAlarmMessage(*static_cast<DeviceAlarmBlock*>(block));
}

// The exchange from 0 to 1 claims a slot in one step, so two callers cannot get the same one. With
// all 100 taken the result is null and the caller drops the block.
CVideoWall::QueueEntry* CVideoWall::GetFreeQueueSlot(QueueEntry* pool) {
  for (int i = 0; i < kPoolSize; ++i) {
    if (InterlockedCompareExchange(&pool[i].inUse, 1, 0) == 0) return &pool[i];
  }
  return nullptr;
}

void CVideoWall::StartWorker(volatile LONG& runFlag, wvthread::BoundedThread& thread, LPTHREAD_START_ROUTINE body) {
  // The flag is raised before the thread starts because the loop tests it first; raised later, the
  // new worker could end at once.
  if (InterlockedCompareExchange(&runFlag, 1, 0) != 0) return;
  // Runs once per wall and queue: a worker leaves its loop only when the wall stops it. Without
  // its thread the block stays queued and the next one tries again.
  if (!thread.Start(body, this)) InterlockedExchange(&runFlag, 0);
}

int CVideoWall::PushAlarmMessage(const DeviceAlarmBlock& block) {
  QueueEntry* entry = GetFreeQueueSlot(m_alarmPool);
  if (!entry) return 0;
  entry->channel = block.channel;
  entry->code = block.alarmType;
  // Slots are reused, so the pointer of an earlier alarm has to go when this one brings no data.
  entry->detail = nullptr;
  entry->value = block.length;
  if (block.data) {
    // The bytes are copied because the handler runs after the callback has returned. A length of
    // 200 copies 80 bytes, and a negative one copies none instead of turning into a huge size_t.
    int copied = block.length;
    if (copied > kMaxMotionBytes) copied = kMaxMotionBytes;
    if (copied < 0) copied = 0;
    std::memcpy(entry->motionData, block.data, static_cast<size_t>(copied));
    entry->detail = entry->motionData;
  }
  m_alarmQueue.PushHead(entry);
  StartWorker(m_alarmWorkerRunning, m_alarmThread, &CVideoWall::AlarmMessageLoop);
  return 1;
}

int CVideoWall::PushDeviceEvent(const DeviceEventBlock& block) {
  QueueEntry* entry = GetFreeQueueSlot(m_eventPool);
  if (!entry) return 0;
  entry->channel = block.channel;
  entry->code = block.eventCode;
  entry->detail = block.detail;
  entry->value = block.value;
  m_eventQueue.PushHead(entry);
  StartWorker(m_eventWorkerRunning, m_eventThread, &CVideoWall::DeviceEventLoop);
  return 1;
}

DWORD WINAPI CVideoWall::AlarmMessageLoop(void* self) {
  CVideoWall* wall = static_cast<CVideoWall*>(self);
  // Comparing and exchanging 0 with 0 changes nothing and serves as an atomic read of the flag.
  while (InterlockedCompareExchange(&wall->m_alarmWorkerRunning, 0, 0)) {
    QueueEntry* entry = static_cast<QueueEntry*>(wall->m_alarmQueue.PeekTail());
    if (!entry) {
      Sleep(100);
      continue;
    }
    wall->HandleAlarm(entry->channel, entry->code, entry->detail, entry->value);
    // The entry leaves the queue before its slot is freed; the other way round, a callback could
    // refill and queue it again while it is still the tail.
    wall->m_alarmQueue.RemoveTail();
    InterlockedExchange(&entry->inUse, 0);
    // Holds alarms to at most about 50 a second; the event loop has no such pause and drains its
    // queue without a break.
    Sleep(20);
  }
  return 0;
}

DWORD WINAPI CVideoWall::DeviceEventLoop(void* self) {
  CVideoWall* wall = static_cast<CVideoWall*>(self);
  while (InterlockedCompareExchange(&wall->m_eventWorkerRunning, 0, 0)) {
    QueueEntry* entry = static_cast<QueueEntry*>(wall->m_eventQueue.PeekTail());
    if (!entry) {
      Sleep(100);
      continue;
    }
    wall->HandleDeviceEvent(entry->channel, entry->code, entry->detail, entry->value);
    wall->m_eventQueue.RemoveTail();
    InterlockedExchange(&entry->inUse, 0);
  }
  return 0;
}

// Posting returns without waiting, so a worker cannot hang on a UI thread that is itself waiting
// for the worker to end.
void CVideoWall::PostToView(UINT message, WPARAM wParam, CVideoPane* pane) {
  HWND view = m_view ? m_view->GetSafeHwnd() : nullptr;
  if (view) ::PostMessageA(view, message, wParam, PointerParam(pane));
}
