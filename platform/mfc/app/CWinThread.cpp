/*
 * Starts threads, runs their message loops and ends them. AfxBeginThread makes a thread object and
 * starts it suspended; ThreadEntry then runs on the new thread, records the object in that
 * thread's state and calls either the worker function or InitInstance and Run. Run alternates idle
 * work with PumpMessage, which takes a message from the queue, offers it to PreTranslateMessage
 * through AfxPreTranslateMessage and dispatches it if nobody took it. The thread state is what
 * lets the free functions find the calling thread's object. An auto-deleting object is gone once
 * its thread ends, so other threads must not rely on its pointer.
 */
#include "mfc/app/CWinThread.h"

#include <process.h>

#include "mfc/core/AfxState.h"
#include "mfc/app/CWinApp.h"
#include "mfc/window/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC function, LPVOID param)
    : m_pfnThreadProc(function), m_pThreadParams(param) {}

CWinThread::~CWinThread() {
  if (m_hThread) ::CloseHandle(m_hThread);
  AfxThreadState& state = AfxGetThreadState();
  // The destructor may run on a thread other than the one this object stands for, so the calling
  // thread's entry is cleared only when it names this object.
  if (state.thread == this) state.thread = nullptr;
}

unsigned __stdcall CWinThread::ThreadEntry(void* self) {
  CWinThread* thread = static_cast<CWinThread*>(self);
  AfxThreadState& state = AfxGetThreadState();
  state.thread = thread;
  int code = 0;
  if (thread->m_pfnThreadProc) {
    code = static_cast<int>(thread->m_pfnThreadProc(thread->m_pThreadParams));
  } else if (!thread->InitInstance()) {
    // Run calls ExitInstance itself when its loop ends, so it is called here only when
    // InitInstance returned FALSE and no loop runs.
    code = thread->ExitInstance();
  } else {
    code = thread->Run();
  }
  // The state is cleared before Delete, which may free the object. From there on only the local
  // exit code is used, not the thread object.
  state.thread = nullptr;
  state.DeleteTempObjects();
  thread->Delete();
  return static_cast<unsigned>(code);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
  unsigned id = 0;
  // The thread is always created suspended, so the handle and id are stored before ThreadEntry can
  // run and perhaps delete this object.
  m_hThread = reinterpret_cast<HANDLE>(
      _beginthreadex(security, stackSize, &ThreadEntry, this, CREATE_SUSPENDED, &id));
  if (!m_hThread) return FALSE;
  m_nThreadID = id;
  // Once resumed, an auto-deleting thread may end and free this object at any time.
  if (!(flags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() {
  AfxGetThreadState().DeleteTempObjects();
  // After WM_QUIT, m_msgCur still holds that message, so PostQuitMessage(3) gives exit code 3. If
  // no message was ever pumped the code is 0.
  return static_cast<int>(m_msgCur.wParam);
}

int CWinThread::Run() {
  BOOL idle = TRUE;
  LONG idleCount = 0;
  for (;;) {
    // With an empty queue, the base OnIdle(0) returns TRUE and OnIdle(1) returns FALSE. That ends
    // the idle phase, and PumpMessage then blocks until a message comes.
    while (idle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = TRUE;
        idleCount = 0;
      }
    } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
  if (::GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
  if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  if (!msg->hwnd) {
    AfxMsgCall call{msg->message, msg->wParam, msg->lParam, 0, 0, 0, nullptr};
    // A message without a window cannot be dispatched to a window procedure, so this object's own
    // map is its only handler.
    if (DispatchToMap(msg->message, 0, 0, call)) return TRUE;
  }
  CWnd* mainWindow = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(mainWindow->GetSafeHwnd(), msg)) return TRUE;
  // A modeless window outside the main window's family still gets its accelerators.
  if (mainWindow && mainWindow->m_hWnd && msg->hwnd) {
    CWnd* window = CWnd::FromHandle(msg->hwnd);
    // A window inside the main window's family had its chance in the walk above, so asking the
    // main window again would handle the message twice.
    if (window->GetTopLevelParent() != mainWindow) return mainWindow->PreTranslateMessage(msg);
  }
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG count) {
  if (count <= 0) {
    CWnd* mainWindow = m_pMainWnd;
    if (mainWindow && mainWindow->m_hWnd && mainWindow->IsWindowVisible()) {
      ::SendMessageW(mainWindow->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      // The update goes to the main window's descendants whose classes take it. Found through the
      // layer's own map instead of a walk over every descendant: under Wine each step of such a
      // walk is a call to the server, and the walk followed every timer message of the client.
      for (HWND window : AfxThreadWindowsHandling(WM_IDLEUPDATECMDUI)) {
        if (::IsChild(mainWindow->m_hWnd, window)) ::SendMessageW(window, WM_IDLEUPDATECMDUI, TRUE, 0);
      }
    }
  } else if (count == 1) {
    AfxGetThreadState().DeleteTempObjects();
  }
  // Only pass 0 asks for another, which is how pass 1 gets to free the temporary objects.
  return count < 1;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    // A mouse move to where the mouse already was changes nothing worth idle work.
    if (m_lastMouseMessage == msg->message && m_lastMousePoint.x == msg->pt.x &&
        m_lastMousePoint.y == msg->pt.y) {
      return FALSE;
    }
    m_lastMouseMessage = msg->message;
    m_lastMousePoint = msg->pt;
    return TRUE;
  }
  // Paints and caret blinks do not restart idle work, so a window that merely repaints does not
  // set off another command update.
  return msg->message != WM_PAINT && msg->message != 0x0118;  // system caret blink timer
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

namespace {

// Starts a thread object at the priority asked; a thread that cannot start is deleted.
CWinThread* Start(CWinThread* thread, int priority, UINT stackSize, DWORD flags,
                  LPSECURITY_ATTRIBUTES security) {
  // Starting suspended lets the priority be set before the thread runs, while the object surely
  // still exists. A caller that needs the returned pointer later should pass CREATE_SUSPENDED and
  // clear m_bAutoDelete before resuming.
  if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
    delete thread;
    return nullptr;
  }
  thread->SetThreadPriority(priority);
  if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC function, LPVOID param, int priority, UINT stackSize,
                           DWORD flags, LPSECURITY_ATTRIBUTES security) {
  if (!function) return nullptr;
  return Start(new CWinThread(function, param), priority, stackSize, flags, security);
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize,
                           DWORD flags, LPSECURITY_ATTRIBUTES security) {
  CObject* object = threadClass ? threadClass->CreateObject() : nullptr;
  // The cast gives null both for a failed creation and for a class not derived from CWinThread.
  // Deleting object is right in either case, since deleting null does nothing.
  CWinThread* thread = dynamic_cast<CWinThread*>(object);
  if (!thread) {
    delete object;
    return nullptr;
  }
  return Start(thread, priority, stackSize, flags, security);
}

CWinThread* AfxGetThread() { return AfxGetThreadState().thread; }

BOOL AfxPreTranslateMessage(MSG* msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
  return CWnd::WalkPreTranslateTree(nullptr, msg);
}

BOOL AfxPumpMessage() {
  if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
  // A thread without a thread object has no m_msgCur, so the message lives in a local and follows
  // the same steps.
  MSG msg;
  if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) return FALSE;
  if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return TRUE;
}
