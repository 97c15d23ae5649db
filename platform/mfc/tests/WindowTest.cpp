// Windows of the layer: message maps chained to the base's, Default, the text edge, handle
// maps, a user-interface thread with a message-only window, and worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "mfc/MfcWindows.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

// A window that records what its handlers saw, so that a test can read it after each call.
// OnCreate and OnSize pass the message on to CWnd; OnPaint fills the client area with one known
// colour.
class Canvas : public CWnd {
 public:
  int created = 0;
  int textsSet = 0;
  int lastWidth = 0;

 protected:
  int OnCreate(LPCREATESTRUCTA cs) {
    ++created;
    createdName = cs->lpszName;
    return CWnd::OnCreate(cs);
  }
  void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 180));
  }
  void OnSize(UINT type, int cx, int cy) {
    lastWidth = cx;
    CWnd::OnSize(type, cx, cy);
  }
  // The default window procedure stores the text; the handler only counts.
  LRESULT OnSetText(WPARAM, LPARAM) {
    ++textsSet;
    return Default();
  }
  DECLARE_MESSAGE_MAP()

 public:
  CString createdName;
};

BEGIN_MESSAGE_MAP(Canvas, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETTEXT, &Canvas::OnSetText)
END_MESSAGE_MAP()

class ClickableCanvas : public Canvas {
 public:
  CPoint lastClick{-1, -1};

 protected:
  void OnLButtonDown(UINT, CPoint point) { lastClick = point; }
  DECLARE_MESSAGE_MAP()
};

// Only the click is mapped here. Creation, size and text messages have to be found through the map
// of Canvas, which is the chaining the first test checks.
BEGIN_MESSAGE_MAP(ClickableCanvas, Canvas)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(Window, MessagesReachTheClassAndItsBaseAndDefaultPassesThemOn) {
  ClickableCanvas window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "画布 1", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80,
                              nullptr, nullptr));
  EXPECT_EQ(window.created, 1);
  EXPECT_STREQ(window.createdName, "画布 1");
  EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);

  window.SetWindowText("相机 7 — Hall");
  CString text;
  window.GetWindowText(text);
  EXPECT_STREQ(text, "相机 7 — Hall");
  EXPECT_EQ(window.textsSet, 1);

  window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  EXPECT_EQ(window.lastClick, CPoint(12, 34));
  // A WS_POPUP window without a border has a client area as wide as itself, so WM_SIZE reports the
  // full 150.
  window.MoveWindow(10, 10, 150, 80);
  EXPECT_EQ(window.lastWidth, 150);

  window.Invalidate();
  window.UpdateWindow();
  // Blue 180 is 0xB4. RGB() puts blue in the third byte (0xB40000), while the captured pixel is
  // expected to have it in the lowest.
  EXPECT_EQ(CaptureWindow(window.m_hWnd).MeanOf(10, 10, 140, 70), 0x0000B4u);

  // Kept because m_hWnd is null after DestroyWindow, and the old handle is needed to see that the
  // map has dropped it.
  HWND handle = window.m_hWnd;
  window.DestroyWindow();
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

TEST(Window, AnyOtherWindowGetsATemporaryObject) {
  HWND plain = CreateWindowExW(0, L"STATIC", L"plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  CWnd* wrapper = CWnd::FromHandle(plain);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper, CWnd::FromHandle(plain));
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  CString text;
  wrapper->GetWindowText(text);
  EXPECT_STREQ(text, "plain");
  DestroyWindow(plain);
  CWnd* volatile none = nullptr;
  EXPECT_EQ(none->GetSafeHwnd(), nullptr);
}

// Renders text into a fresh bitmap and returns its pixels.
std::vector<uint32_t> Render(const std::function<void(CDC&)>& draw) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down. At 32 bits a pixel the rows have no
  // padding, so the image is 120 * 30 = 3600 consecutive values.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 120, -30, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = dc.SelectObject(bitmap);
  dc.FillSolidRect(0, 0, 120, 30, RGB(255, 255, 255));
  dc.SelectStockObject(DEFAULT_GUI_FONT);
  draw(dc);
  // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + 120 * 30);
  // A bitmap still selected into a device context can't be deleted, so the previous one goes back
  // first.
  dc.SelectObject(previous);
  DeleteObject(bitmap);
  return pixels;
}

TEST(Window, Utf8TextIsDrawnAsTheWideTextItSpells) {
  const auto ours = Render([](CDC& dc) { dc.TextOut(2, 2, "摄像机 A"); });
  const auto wide = Render([](CDC& dc) { ::TextOutW(dc, 2, 2, L"摄像机 A", 5); });
  // Text whose Chinese characters were lost to question marks must look different; otherwise the
  // equality check would prove little.
  const auto narrow = Render([](CDC& dc) { ::TextOutA(dc, 2, 2, "??? A", 5); });
  EXPECT_EQ(ours, wide);
  EXPECT_NE(ours, narrow);
}

// A message-only window on a user-interface thread of its own.
class Courier : public CWnd {
 public:
  std::atomic<int> total{0};
  std::atomic<int> seenBeforeDispatch{0};

 protected:
  LRESULT OnAdd(WPARAM, LPARAM amount) {
    total += static_cast<int>(amount);
    return 0;
  }
  LRESULT OnQuit(WPARAM, LPARAM) {
    DestroyWindow();  // the thread's main window: its loop ends
    return 0;
  }
  // Runs in the message loop ahead of dispatch. FALSE lets the message go on to its handler, so a
  // posted amount is counted here and then added by OnAdd.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_APP + 1) ++seenBeforeDispatch;
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Courier, CWnd)
  ON_MESSAGE(WM_APP + 1, &Courier::OnAdd)
  ON_MESSAGE(WM_APP + 2, &Courier::OnQuit)
END_MESSAGE_MAP()

class CourierThread : public CWinThread {
  DECLARE_DYNCREATE(CourierThread)

 public:
  Courier courier;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~CourierThread() override { CloseHandle(ready); }

  BOOL InitInstance() override {
    // Created here because InitInstance runs on the new thread, and a window's messages go to the
    // queue of the thread that created it.
    const BOOL made = courier.CreateEx(0, AfxRegisterWndClass(0), "courier", 0, 0, 0, 0, 0,
                                       HWND_MESSAGE, nullptr);
    if (made) m_pMainWnd = &courier;
    // Set even when creation failed, so that the waiting test goes on at once and finds the null
    // handle instead of timing out.
    SetEvent(ready);
    return made;
  }
};

IMPLEMENT_DYNCREATE(CourierThread, CWinThread)

TEST(Threads, UserInterfaceThreadHandlesPostedMessagesThenQuits) {
  // Started suspended so that m_bAutoDelete is cleared before the thread can run; otherwise the
  // object might delete itself before the final checks read it.
  CWinThread* started = AfxBeginThread(RUNTIME_CLASS(CourierThread), THREAD_PRIORITY_NORMAL, 0,
                                       CREATE_SUSPENDED);
  ASSERT_NE(started, nullptr);
  auto* thread = static_cast<CourierThread*>(started);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->ready, kWindowWaitMs), WAIT_OBJECT_0);
  HWND courier = thread->courier.m_hWnd;
  ASSERT_NE(courier, nullptr);
  EXPECT_EQ(GetParent(courier), nullptr);
  // Posted messages are taken in order, so 1 + 2 + 3 = 6 is added before WM_APP + 2 destroys the
  // window.
  for (int amount : {1, 2, 3}) PostMessageW(courier, WM_APP + 1, 0, amount);
  PostMessageW(courier, WM_APP + 2, 0, 0);
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kWindowWaitMs), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeThread(thread->m_hThread, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(thread->courier.total.load(), 6);
  EXPECT_EQ(thread->courier.seenBeforeDispatch.load(), 3);
  EXPECT_EQ(thread->courier.m_hWnd, nullptr);
  EXPECT_EQ(thread->m_pMainWnd, nullptr);
  delete thread;
}

// Shared by the test and its worker. It lives on the test's stack, so the test must not return
// while the worker still uses it.
struct WorkerRecord {
  std::atomic<CWinThread*> self{nullptr};
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

UINT Work(LPVOID param) {
  auto* record = static_cast<WorkerRecord*>(param);
  // Stored before the event is set, so a test that has waited for the event finds the pointer in
  // place.
  record->self = AfxGetThread();
  SetEvent(record->done);
  return 7;
}

TEST(Threads, WorkerRunsItsFunctionOnAThreadObjectOfItsOwn) {
  WorkerRecord record;
  CWinThread* worker =
      AfxBeginThread(&Work, &record, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(worker, nullptr);
  // The thread deletes its own object as it ends, so its end is watched through a handle of
  // our own. A process that ends while the worker is still freeing its object can be left
  // waiting on a heap lock the ended thread held.
  HANDLE ended = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), worker->m_hThread, GetCurrentProcess(), &ended,
                              SYNCHRONIZE, FALSE, 0));
  worker->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(record.done, kWindowWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(record.self.load(), worker);  // compared only: the object may be gone by now
  EXPECT_EQ(WaitForSingleObject(ended, kWindowWaitMs), WAIT_OBJECT_0);
  CloseHandle(ended);
  CloseHandle(record.done);
}

}  // namespace
