#pragma once
// A thread of the layer: either a worker running one function (AfxBeginThread with a function)
// or a user-interface thread with its own message loop (a derived class whose InitInstance
// makes its windows; Run pumps until WM_QUIT, which the thread's main window posts when it is
// destroyed). Every loop of the layer (a thread's, a modal dialog's) offers each message to
// PreTranslateMessage of its window and that window's parents, then dispatches it.
//
// By default the object deletes itself when the thread ends; set m_bAutoDelete to FALSE to keep
// it (and its handle) for waiting on.
#include <windows.h>

#include "mfc/app/AfxMsgMap.h"
#include "mfc/app/CCmdTarget.h"
#include "mfc/WvMfcApi.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class WVMFC_API CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();
  CWinThread(AFX_THREADPROC function, LPVOID param);
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  // Starts the thread (CREATE_SUSPENDED in flags leaves it suspended).
  BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  operator HANDLE() const { return m_hThread; }  // NOLINT
  CWnd* m_pMainWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  MSG m_msgCur{};

  int GetThreadPriority();
  BOOL SetThreadPriority(int priority);
  DWORD SuspendThread();
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  // Thread messages (no window) go to this object's map (ON_THREAD_MESSAGE); others walk
  // from their window up through its parents (PreTranslateMessage).
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL PumpMessage();
  // Idle work: count 0 updates the main window's command states; count 1 frees temporary
  // objects. TRUE asks for more idle time.
  virtual BOOL OnIdle(LONG count);
  virtual BOOL IsIdleMessage(MSG* msg);
  virtual CWnd* GetMainWnd();
  // Deletes the object when m_bAutoDelete is set.
  virtual void Delete();

  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  static unsigned __stdcall ThreadEntry(void* self);
  POINT m_lastMousePoint{-1, -1};
  UINT m_lastMouseMessage = 0;
};

// A worker thread running function(param); the object deletes itself when it ends.
WVMFC_API CWinThread* AfxBeginThread(AFX_THREADPROC function, LPVOID param,
                                     int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                                     DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
// A user-interface thread of a class with DECLARE_DYNCREATE.
WVMFC_API CWinThread* AfxBeginThread(const CRuntimeClass* threadClass,
                                     int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                                     DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
// The layer's thread object of the calling thread (the application on the main thread), or null.
WVMFC_API CWinThread* AfxGetThread();
// One message of the calling thread's queue through the layer; FALSE at WM_QUIT.
WVMFC_API BOOL AfxPumpMessage();
WVMFC_API BOOL AfxPreTranslateMessage(MSG* msg);
