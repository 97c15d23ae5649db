// CWnd: objects and handles, creation, the window procedure and message dispatch.
#include "mfc/window/CWnd.h"

#include <mutex>
#include <set>
#include <string>

#include "mfc/core/AfxState.h"
#include "mfc/app/CCmdUI.h"
#include "mfc/window/CDataExchange.h"
#include "mfc/window/NotifyText.h"
#include "mfc/core/TextEdge.h"
#include "mfc/app/CWinThread.h"
#include "mfc/app/CWinApp.h"
#include "mfc/gdi/CDC.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/app/ResourceChain.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// A menu or accelerator command whose update handler greys it is not carried out.
class CTestCmdUI : public CCmdUI {
 public:
  // Starts TRUE, so a command that has no update handler still runs.
  BOOL enabled = TRUE;
  void Enable(BOOL on) override {
    enabled = on;
    m_bEnableChanged = TRUE;
  }
  // Only the enabled state matters to this test, and no menu item stands behind it, so checks,
  // radio marks and texts are dropped.
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(const char*) override {}
};

// Class names as the system wants them: an atom stays an atom.
struct ClassName {
  // An atom is a small integer in the pointer's place; converting it as text would read from a bad
  // address.
  explicit ClassName(const char* name) {
    if (name && IS_INTRESOURCE(name)) {
      atom = reinterpret_cast<LPCWSTR>(name);
    } else {
      text = AfxWide(name);
    }
  }
  LPCWSTR Get() const { return atom ? atom : text.c_str(); }
  LPCWSTR atom = nullptr;
  std::wstring text;
};

// The messages, besides WM_COMMAND and WM_NOTIFY, that ReflectChildNotify offers back to the
// control. Those two are missing here because it handles them before asking.
BOOL IsReflectedMessage(UINT message) {
  switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
      return TRUE;
    default:
      return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

}  // namespace

// Copies the fields one by one because the two text pointers differ in type. cs points into name
// and className, so it is usable only while this object lives. A null lParam leaves cs all zero.
AfxCreateStructText::AfxCreateStructText(LPARAM lParam) : cs{} {
  const CREATESTRUCTW* wide = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  if (!wide) return;
  cs.lpCreateParams = wide->lpCreateParams;
  cs.hInstance = wide->hInstance;
  cs.hMenu = wide->hMenu;
  cs.hwndParent = wide->hwndParent;
  cs.cy = wide->cy;
  cs.cx = wide->cx;
  cs.y = wide->y;
  cs.x = wide->x;
  cs.style = wide->style;
  cs.dwExStyle = wide->dwExStyle;
  // A name given as a resource id is not text, so name stays empty for it.
  if (wide->lpszName && !IS_INTRESOURCE(wide->lpszName)) name = AfxUtf8(wide->lpszName);
  cs.lpszName = name;
  if (wide->lpszClass && IS_INTRESOURCE(wide->lpszClass)) {
    cs.lpszClass = reinterpret_cast<LPCSTR>(wide->lpszClass);
  } else {
    className = AfxUtf8(wide->lpszClass);
    cs.lpszClass = className;
  }
}

// These hold pseudo handles and are never entered in the handle map. The destructor's lookup
// therefore does not match them and leaves the handles alone.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() = default;

// The map check keeps a temporary wrapper from destroying a window it does not own. Virtual calls
// made while the window goes down here reach CWnd's versions, since the derived part is already
// gone; a derived PostNcDestroy does not run and cannot delete the object again.
CWnd::~CWnd() {
  if (m_hWnd && AfxLookupWindow(m_hWnd) == this) {
    // A window outlives its object only by mistake; take it down with the object.
    if (IsWindowFromThisThread()) ::DestroyWindow(m_hWnd);
    // DestroyWindow normally clears m_hWnd through WM_NCDESTROY. A window of another thread cannot
    // be destroyed from here, so it is only unmapped.
    if (m_hWnd) Detach();
  }
}

HWND CWnd::GetSafeHwnd() const { return this ? m_hWnd : nullptr; }

CWnd* CWnd::FromHandlePermanent(HWND window) { return AfxLookupWindow(window); }

CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (CWnd* permanent = AfxLookupWindow(window)) return permanent;
  AfxThreadState& state = AfxGetThreadState();
  if (CWnd* temporary = state.tempWindows.Find(window)) return temporary;
  // The handle is set directly, because Attach would enter the wrapper in the permanent map and
  // route the window's messages to it.
  CWnd* temporary = new CWnd;
  temporary->m_hWnd = window;
  return state.tempWindows.Put(window, temporary);
}

// Fails when this object already has a window or the window already has another object, which
// keeps the pairing one to one. The window procedure is not changed here.
BOOL CWnd::Attach(HWND window) {
  if (!window || m_hWnd) return FALSE;
  CWnd* existing = AfxLookupWindow(window);
  if (existing && existing != this) return FALSE;
  AfxGetThreadState().tempWindows.Remove(window);
  m_hWnd = window;
  AfxMapWindow(window, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND window = m_hWnd;
  // Unmaps only its own entry, so detaching a temporary wrapper does not cut off the permanent
  // object of the same window.
  if (window && AfxLookupWindow(window) == this) AfxUnmapWindow(window);
  m_hWnd = nullptr;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  if (!window || AfxLookupWindow(window)) return FALSE;
  if (!Attach(window)) return FALSE;
  // Runs with m_hWnd set but before the procedure is swapped, so messages sent from an override
  // still go to the old procedure.
  PreSubclassWindow();
  WNDPROC previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // Storing AfxWndProc as its own predecessor would make DefWindowProc call back into it without
  // end.
  if (previous != &AfxWndProc) m_pfnSuper = previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent || !parent->m_hWnd) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  if (m_pfnSuper) {
    // The old procedure goes back before Detach clears m_hWnd, which this call needs.
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  return Detach();
}

// Takes the same steps as SubclassWindow for a window that is being created. For a class made by
// AfxRegisterWndClass the previous procedure is DefWindowProcW.
void AfxAttachCreatedWindow(CWnd* object, HWND window) {
  object->Attach(window);
  object->PreSubclassWindow();
  WNDPROC previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (previous != &AfxWndProc) object->m_pfnSuper = previous;
}

const char* CWnd::DefaultClassName() {
  return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

// The name is built from all the arguments, so equal arguments share one class and different ones
// cannot collide. The returned pointer stays valid because set elements do not move when others
// are inserted. Null means registration failed; nothing is remembered then, so a later call tries
// again.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex lock;
  static std::set<std::string> registered;
  // In 64-bit code the longest name is 6 characters of prefix, 4 pointers of 16, 8 style digits
  // and 4 colons: 82 plus the terminator.
  char name[96];
  wsprintfA(name, "WvMfc:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), classStyle,
            static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
  std::lock_guard<std::mutex> hold(lock);
  auto found = registered.find(name);
  if (found != registered.end()) return found->c_str();
  const std::wstring wideName = AfxWide(name);
  WNDCLASSW wc{};
  if (!GetClassInfoW(AfxGetInstanceHandle(), wideName.c_str(), &wc)) {
    wc.style = classStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = wideName.c_str();
    if (!RegisterClassW(&wc)) return nullptr;
  }
  return registered.insert(name).first->c_str();
}

BOOL AfxRegisterClass(const WNDCLASSA* wndClass) {
  if (!wndClass || !wndClass->lpszClassName) return FALSE;
  const std::wstring name = AfxWide(wndClass->lpszClassName);
  WNDCLASSW existing{};
  // A class already registered under this name counts as success, without comparing its other
  // fields.
  if (GetClassInfoW(wndClass->hInstance, name.c_str(), &existing)) return TRUE;
  WNDCLASSW wc{};
  wc.style = wndClass->style;
  wc.lpfnWndProc = wndClass->lpfnWndProc ? wndClass->lpfnWndProc : ::DefWindowProcW;
  wc.cbClsExtra = wndClass->cbClsExtra;
  wc.cbWndExtra = wndClass->cbWndExtra;
  wc.hInstance = wndClass->hInstance ? wndClass->hInstance : AfxGetInstanceHandle();
  wc.hIcon = wndClass->hIcon;
  wc.hCursor = wndClass->hCursor;
  wc.hbrBackground = wndClass->hbrBackground;
  wc.lpszClassName = name.c_str();
  return RegisterClassW(&wc) != 0;
}

// WS_CHILD is always added, and for a child window the menu argument carries the control id. Right
// and bottom are exclusive: left 10 and right 110 give a width of 100.
BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent->GetSafeHwnd(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent->GetSafeHwnd(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU idOrMenu,
                    void* param) {
  AfxInitCommonControlsOnce();
  CREATESTRUCTA cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = style;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  // An override may change any field, so everything below reads cs and not the parameters. On
  // refusal PostNcDestroy may delete this object, so no member is touched afterwards.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  const ClassName wideClass(cs.lpszClass);
  const std::wstring wideName = AfxWide(cs.lpszName);
  // CreateWindowExW sends messages such as WM_CREATE before it returns, so the object has to be
  // attached from within the call for its handlers to see them.
  AfxHookWindowCreate(this);
  HWND window = CreateWindowExW(cs.dwExStyle, wideClass.Get(), wideName.c_str(), cs.style, cs.x,
                                cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                cs.lpCreateParams);
  // TRUE tells that the object was attached during the call. If creation then failed, WM_NCDESTROY
  // has already led to PostNcDestroy, and a second call could delete the object twice.
  const BOOL hooked = AfxUnhookWindowCreate();
  if (!window) {
    // Creation failed before the window existed: nothing called PostNcDestroy yet.
    if (!hooked) PostNcDestroy();
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// Returning FALSE from an override cancels the creation. The default class is filled in only when
// none was named.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) cs.lpszClass = DefaultClassName();
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::IsFrameWnd() const { return FALSE; }

// Grows a client rectangle to the window rectangle for the current styles, without room for a menu
// bar. It reads the styles from the window, so the window must exist.
void CWnd::CalcWindowRect(LPRECT clientRect, UINT) {
  ::AdjustWindowRectEx(clientRect, GetStyle(), FALSE, GetExStyle());
}

void CWnd::DetachAfterLastMessage() {
  // If someone else has subclassed the window since, their procedure is left in place; overwriting
  // it would cut them out of the chain.
  if (m_pfnSuper &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  Detach();
  // The main window of a thread ends the thread's message loop with it.
  if (CWinThread* thread = AfxGetThread()) {
    if (thread->m_pMainWnd == this) {
      thread->m_pMainWnd = nullptr;
      ::PostQuitMessage(0);
    }
  }
  // The application object may belong to another thread than the current one, so its pointer is
  // cleared separately.
  if (CWinApp* app = AfxGetApp()) {
    if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  }
  // Must stay last: an override may delete this object.
  PostNcDestroy();
}

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = AfxLookupWindow(window);
  if (!object) return ::DefWindowProcW(window, message, wParam, lParam);
  AfxThreadState& state = AfxGetThreadState();
  // Messages nest, as when a handler sends another one. Saving the outer message and restoring it
  // at the end keeps Default and GetCurrentMessage right for the outer handler.
  const MSG previous = state.lastMessage;
  state.lastMessage = MSG{window, message, wParam, lParam, 0, {0, 0}};
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  // Looked up again because a handler may have detached or deleted the object; the pointer is only
  // compared until the map confirms it. Cleanup waits until WindowProc is done, so handlers of
  // WM_NCDESTROY still have m_hWnd.
  if (message == WM_NCDESTROY && AfxLookupWindow(window) == object) {
    object->DetachAfterLastMessage();
  }
  state.lastMessage = previous;
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProcW is needed because the stored value may be a special handle instead of a plain
  // function address.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Uses the message as it arrived, so changes a handler made to its own parameters have no effect
// here.
LRESULT CWnd::Default() {
  const MSG& current = AfxGetThreadState().lastMessage;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

// Points at the thread's live record: its content changes while a nested message runs, so copy it
// to keep it.
const MSG* CWnd::GetCurrentMessage() { return &AfxGetThreadState().lastMessage; }

// FALSE means nobody took the message, and WindowProc then passes it to the previous procedure.
// Commands and notifications are routed by id and code; the rest are looked up in the message map
// by number.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    LRESULT notifyResult = 0;
    if (!header || !OnNotify(wParam, lParam, &notifyResult)) return FALSE;
    *result = notifyResult;
    return TRUE;
  }
  // The system sends one colour message per control kind, while the map has a single WM_CTLCOLOR
  // entry. The call keeps the original message number, so the kind is not lost.
  const UINT key =
      (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
  AfxMsgCall call{message, wParam, lParam, 0, 0, 0, nullptr};
  if (!DispatchToMap(key, 0, 0, call)) return FALSE;
  *result = call.result;
  return TRUE;
}

// A null control handle means a menu or accelerator. Its high word only tells those two apart, so
// it is replaced by CN_COMMAND; for a control the high word is the notification code, such as
// BN_CLICKED.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (!control) {
    if (id == 0) return FALSE;
    CTestCmdUI state;
    state.m_nID = id;
    // Asks the update handler first, along the same route as the command. Returning TRUE for a
    // greyed command also keeps it from the default procedure.
    OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.enabled) return TRUE;  // greyed: the command is not carried out
    code = CN_COMMAND;
  } else {
    // The control gets the first chance; the parent's handlers run only if it declines.
    if (CWnd* child = FromHandlePermanent(control)) {
      LRESULT ignored = 0;
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    }
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  // Controls of a wide window send wide notifications; handlers see the narrow (UTF-8) form.
  AfxNarrowNotify narrow(reinterpret_cast<NMHDR*>(lParam));
  NMHDR* header = narrow.Header();
  if (CWnd* child = FromHandlePermanent(header->hwndFrom)) {
    if (child->OnChildNotify(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header), result)) {
      // Finish runs only for a handled notification. An unhandled one goes on to the default
      // procedure with the original wide structure.
      narrow.Finish(*result);
      return TRUE;
    }
  }
  AFX_NOTIFY notify{result, header};
  // Packs the code in the low word and WM_NOTIFY in the high word, so it cannot be mistaken for a
  // command code. NM_CLICK is -2, which gives 0x004EFFFE.
  const BOOL handled = OnCmdMsg(static_cast<UINT>(header->idFrom),
                                static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
  if (handled) narrow.Finish(*result);
  return handled;
}

// Meant to be called while the parent is handling a child's message, since it forwards the
// thread's current message. Returns FALSE when the child has no permanent object.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  CWnd* object = FromHandlePermanent(child);
  if (!object) return FALSE;
  const MSG& current = AfxGetThreadState().lastMessage;
  LRESULT ignored = 0;
  return object->OnChildNotify(current.message, current.wParam, current.lParam,
                               result ? result : &ignored);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_COMMAND:
      // The qualified call skips overrides of OnCmdMsg, so the reflected command is looked up in
      // this control's own map and is not routed further. The id is 0 because the control is
      // itself the sender.
      return CCmdTarget::OnCmdMsg(
          0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr,
          nullptr);
    case WM_NOTIFY: {
      NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify{result, header};
      return CCmdTarget::OnCmdMsg(
          0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    default:
      break;
  }
  if (!IsReflectedMessage(message)) return FALSE;
  const UINT key = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR
                                                                                   : message;
  AfxMsgCall call{message, wParam, lParam, 0, 0, 0, nullptr};
  // Adding WM_REFLECT_BASE keeps the control's reflected handlers apart from those for the same
  // message sent by its own children.
  if (!DispatchToMap(WM_REFLECT_BASE + key, 0, 0, call)) return FALSE;
  if (result) *result = call.result;
  return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Goes from the innermost window outwards, and stop itself is still asked. Windows without a
// permanent object are passed over, and a message without a window gives FALSE.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND window = msg->hwnd; window; window = ::GetParent(window)) {
    CWnd* object = FromHandlePermanent(window);
    if (object && object->PreTranslateMessage(msg)) return TRUE;
    if (window == stop) break;
  }
  return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// DoDataExchange returns nothing, so the direction goes in and a failed field comes back through
// the exchange object.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return !exchange.m_bFailed;
}
