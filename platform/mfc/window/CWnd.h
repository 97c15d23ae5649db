#pragma once
// A window. One CWnd object is attached ("permanent") to a window handle while the window
// lives: the layer's window procedure finds it through the process-wide handle map and hands
// each message to its message map (AfxMsgMap.h); what no handler takes goes to the window's
// previous procedure (Default). Windows made by Create/CreateEx, dialogs and subclassed
// controls are permanent; FromHandle of any other window gives a temporary wrapper that lives
// until the thread's next idle time.
//
// Texts are UTF-8; every text goes through the wide Win32 functions (TextEdge.h).
#include <windows.h>
#include <shellapi.h>

// A function-like macro of the system headers that would swallow the member of that name.
#undef GetNextWindow

#include "mfc/app/AfxMsgMap.h"
#include "mfc/AfxRes.h"
#include "mfc/app/CCmdTarget.h"
#include "mfc/core/CPoint.h"
#include "mfc/core/CRect.h"
#include "mfc/core/CSize.h"
#include "mfc/core/CString.h"
#include "mfc/WvMfcApi.h"

class CDC;
class CDataExchange;
class CFont;
class CFrameWnd;
class CMenu;
class CScrollBar;

// WM_CREATE's CREATESTRUCT with UTF-8 texts, as the layer's OnCreate handlers receive it.
struct WVMFC_API AfxCreateStructText {
  explicit AfxCreateStructText(LPARAM lParam);
  CREATESTRUCTA cs;
  CString name;
  CString className;
};

class WVMFC_API CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd();
  // Destroys a window that is still attached.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  // Z-order places for SetWindowPos (&CWnd::wndTopMost, ...).
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;
  operator HWND() const { return m_hWnd; }  // NOLINT
  // Null for a null object too (the layer is built to keep that check).
  HWND GetSafeHwnd() const;

  // --- Objects and handles ---------------------------------------------------------------
  static CWnd* FromHandle(HWND window);           // permanent object, else a temporary one
  static CWnd* FromHandlePermanent(HWND window);  // null unless a permanent object exists
  BOOL Attach(HWND window);                       // makes this the window's object (no subclass)
  HWND Detach();
  // Routes the window's messages through this object (a control of a dialog template).
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // --- Creation --------------------------------------------------------------------------
  // className null: the layer's own window class. parent may be HWND_MESSAGE's wrapper: use
  // CreateEx with HWND_MESSAGE for a message-only window.
  virtual BOOL Create(const char* className, const char* windowName, DWORD style,
                      const RECT& rect, CWnd* parent, UINT id, void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                int x, int y, int width, int height, HWND parent, HMENU idOrMenu,
                void* param = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();

  // --- Overridables ------------------------------------------------------------------------
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  virtual void PreSubclassWindow();
  // Called after the last message (WM_NCDESTROY); frames and views delete themselves here.
  virtual void PostNcDestroy();
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A message this control sent its parent, offered back to the control first.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Keyboard and mouse messages before they are dispatched; TRUE takes the message.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual void DoDataExchange(CDataExchange* dx);
  virtual void CalcWindowRect(LPRECT clientRect, UINT adjustType = 0);
  virtual BOOL IsFrameWnd() const;
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // The current message of this thread, handed on to the previous window procedure.
  LRESULT Default();
  static const MSG* GetCurrentMessage();
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
  // Offers msg to PreTranslateMessage of its window and each parent up to stop.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

  // --- Relations ---------------------------------------------------------------------------
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetTopLevelParent() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetDlgItem(int id) const;
  void GetDlgItem(int id, HWND* window) const;
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  BOOL IsChild(const CWnd* window) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                BOOL deep = TRUE, BOOL onlyPermanent = FALSE);
  static CWnd* GetFocus();
  static CWnd* GetCapture();
  static CWnd* GetActiveWindow();
  static CWnd* GetForegroundWindow();
  static CWnd* GetDesktopWindow();
  static CWnd* WindowFromPoint(POINT point);
  static CWnd* FindWindow(const char* className, const char* windowName);

  // --- Text --------------------------------------------------------------------------------
  void SetWindowText(const char* text);
  int GetWindowText(CString& text) const;
  int GetWindowText(char* buffer, int size) const;  // UTF-8, truncated at a character
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, CString& text) const;
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;

  // --- Geometry and state ------------------------------------------------------------------
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void BringWindowToTop();
  BOOL SetForegroundWindow();
  CWnd* SetActiveWindow();
  CWnd* SetFocus();
  CWnd* SetCapture();
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  BOOL IsWindowFromThisThread() const;

  // --- Painting ----------------------------------------------------------------------------
  void UpdateWindow();
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void InvalidateRgn(HRGN region, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  BOOL RedrawWindow(LPCRECT update = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);
  CDC* BeginPaint(LPPAINTSTRUCT paint);
  void EndPaint(LPPAINTSTRUCT paint);

  // --- Messages and timers -----------------------------------------------------------------
  // ANSI forms like the original: a text passed through these is taken as ANSI by the system;
  // use the text members for UTF-8 texts.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC function = nullptr);
  BOOL KillTimer(UINT_PTR id);
  // Through the message-box seam: UTF-8 texts; a test can script the answer.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

  // --- Menus and icons ---------------------------------------------------------------------
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  void DrawMenuBar();
  CMenu* GetSystemMenu(BOOL revert) const;
  HICON SetIcon(HICON icon, BOOL big);
  void DragAcceptFiles(BOOL accept = TRUE);

  // Lays out control bars along the client edges and gives the rest to the child `paneId`.
  void RepositionBars(UINT firstId, UINT lastId, UINT paneId, LPRECT clientOut = nullptr);

  // --- Default handlers --------------------------------------------------------------------
  // Each passes its message on (Default); the ones of messages children send try the child's
  // reflected handler first.
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  void OnNcPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnTimer(UINT_PTR id);
  void OnShowWindow(BOOL show, UINT status);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnNcLButtonDown(UINT hitTest, CPoint point);
  void OnNcLButtonUp(UINT hitTest, CPoint point);
  void OnNcLButtonDblClk(UINT hitTest, CPoint point);
  void OnNcRButtonDown(UINT hitTest, CPoint point);
  void OnNcMouseMove(UINT hitTest, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT key, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnSetFocus(CWnd* oldWindow);
  void OnKillFocus(CWnd* newWindow);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  void OnWindowPosChanging(WINDOWPOS* position);
  void OnWindowPosChanged(WINDOWPOS* position);
  void OnDropFiles(HDROP drop);
  BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
  void OnCaptureChanged(CWnd* window);
  void OnEnable(BOOL enable);
  UINT OnGetDlgCode();
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  void OnCancelMode();
  BOOL OnNcActivate(BOOL active);
  void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);

  // The layer's default window class (double clicks, arrow cursor, no background brush).
  static const char* DefaultClassName();

  DECLARE_MESSAGE_MAP()

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the window's procedure before the layer's
  HWND m_hWndOwner = nullptr;    // set by SetOwner; else the parent is the owner
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class CWinThread;
  friend void AfxAttachCreatedWindow(CWnd* object, HWND window);
  void DetachAfterLastMessage();

 private:
  explicit CWnd(HWND place) : m_hWnd(place) {}
};

// The window procedure of every window the layer attaches to an object.
WVMFC_API LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers a window class whose procedure is the system's default (the layer subclasses each
// window it creates); returns its name, made from the arguments.
WVMFC_API const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                          HBRUSH background = nullptr, HICON icon = nullptr);
// Registers a class given in full (its procedure should be DefWindowProcW).
WVMFC_API BOOL AfxRegisterClass(const WNDCLASSA* wndClass);
