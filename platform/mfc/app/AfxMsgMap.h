/*
 * Turns a class's list of handlers into a static table that a dispatcher can search.
 * BEGIN_MESSAGE_MAP opens a function and an array in it, each ON_ macro adds one entry, and
 * END_MESSAGE_MAP closes both and links the table to the base class's. An entry pairs a key
 * (message, code, id range) with a small function that unpacks AfxMsgCall, calls the member and,
 * where the message has an answer, stores it in afxCall.result. That function's return value is
 * separate from the result: it says whether the message was handled.
 */
#pragma once
// Message maps. A class declares DECLARE_MESSAGE_MAP() and lists its handlers between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(); a message not in a class's table is
// looked up in its base's table, and so on up to CCmdTarget. Each entry carries a small
// function that cracks the message's arguments and calls the named member of the class, so
// handlers are ordinary (non-virtual) members with the usual names and signatures.
//
// Handlers named by ON_COMMAND, ON_MESSAGE and the like are written as &Class::Member; a member
// of a base class must be accessible from the class whose map names it.
#include "mfc/app/CCmdTarget.h"

// Reflected messages (a control handles what it sent to its parent) are keyed in the control's
// map with this offset.
#define WM_REFLECT_BASE 0xBC00

// GetThisMessageMap is static, so a derived class's table can refer to it without an object; the
// virtual GetMessageMap finds the table of the object's real class. The macro leaves the access at
// protected, so members declared after it are protected until the next access label. It brings its
// own semicolon.
#define DECLARE_MESSAGE_MAP()                     \
 protected:                                       \
  static const AFX_MSGMAP* GetThisMessageMap();   \
  const AFX_MSGMAP* GetMessageMap() const override;

// Leaves a function body and an array initialiser open, so only entry macros may stand between it
// and END_MESSAGE_MAP. ThisClass is the type the entries cast to; it is marked maybe_unused
// because a map without entries never names it. TheBaseClass is used by END_MESSAGE_MAP.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
    using ThisClass [[maybe_unused]] = theClass;                                      \
    using TheBaseClass = baseClass;                                                   \
    static const AFX_MSGMAP_ENTRY afxMessageEntries[] = {

// The entry with zeros and null pointers marks the end of the table and keeps the array from being
// empty when a class lists no handlers. The base is stored as a function's address and not as its
// table, so building this map does not need the base's map to be built first. Both objects are
// local statics, set up at the latest when the function first runs.
#define END_MESSAGE_MAP()                                                             \
  {0, 0, 0, 0, nullptr, nullptr}};                                                    \
  static const AFX_MSGMAP afxMessageMap = {&TheBaseClass::GetThisMessageMap,          \
                                           &afxMessageEntries[0]};                    \
  return &afxMessageMap;                                                              \
  }

// One entry; the trailing arguments are the handler body, with `self` (ThisClass*) and
// `afxCall` (AfxMsgCall&) in scope. The body returns whether the message was handled.
#define AFX_MAP_ENTRY(message, code, id, lastId, ...)                                    \
  {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(id),            \
   static_cast<UINT>(lastId),                                                             \
   [](CCmdTarget* afxTarget, AfxMsgCall& afxCall) -> BOOL {                               \
     ThisClass* self = static_cast<ThisClass*>(afxTarget);                                \
     (void)self;                                                                          \
     (void)afxCall;                                                                       \
     __VA_ARGS__                                                                          \
   },                                                                                     \
   nullptr},

// A window message is keyed by its number alone, so code and ids are 0. The body becomes a lambda
// without captures, which is why it converts to a plain function pointer and can use only self,
// afxCall and names visible at file or class level. The body is taken as variable arguments, so
// commas in it do no harm.
#define AFX_WM_ENTRY(message, ...) AFX_MAP_ENTRY(message, 0, 0, 0, __VA_ARGS__)
// Going through short keeps the sign. A point five pixels left of the origin arrives as 0xFFFB and
// must become -5, not 65531; this happens while the mouse is captured or on a monitor left of the
// primary one.
#define AFX_POINT_ARG \
  CPoint(static_cast<short>(LOWORD(afxCall.lParam)), static_cast<short>(HIWORD(afxCall.lParam)))
// For the messages that carry flags, a key or a command in wParam; these fit in 32 bits, so
// nothing is lost on 64-bit Windows.
#define AFX_WPARAM_UINT static_cast<UINT>(afxCall.wParam)

// --- Window messages -------------------------------------------------------------------------
#define ON_WM_CREATE()                                                                    \
  AFX_WM_ENTRY(WM_CREATE, AfxCreateStructText afxCs(afxCall.lParam);                      \
               afxCall.result = self->OnCreate(&afxCs.cs); return TRUE;)
// The handler returns nothing, so afxCall.result is left as it was. Returning TRUE reports the
// message as handled; a handler that wants the standard processing too has to ask for it itself,
// for instance with Default().
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, self->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, self->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, self->OnClose(); return TRUE;)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, self->OnPaint(); return TRUE;)
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, self->OnNcPaint(); return TRUE;)
// The handler's answer matters: nonzero tells Windows that the background has been erased, zero
// leaves it marked for erasing.
#define ON_WM_ERASEBKGND()                                                                \
  AFX_WM_ENTRY(WM_ERASEBKGND,                                                             \
               afxCall.result = self->OnEraseBkgnd(CDC::FromHandle((HDC)afxCall.wParam)); \
               return TRUE;)
#define ON_WM_SIZE()                                                                      \
  AFX_WM_ENTRY(WM_SIZE, self->OnSize(AFX_WPARAM_UINT, (short)LOWORD(afxCall.lParam),      \
                                     (short)HIWORD(afxCall.lParam));                      \
               return TRUE;)
// The position is signed, as a window can lie left of or above the primary monitor's origin.
#define ON_WM_MOVE()                                                                      \
  AFX_WM_ENTRY(WM_MOVE, self->OnMove((short)LOWORD(afxCall.lParam),                       \
                                     (short)HIWORD(afxCall.lParam));                      \
               return TRUE;)
// The id keeps its full pointer width, since programs may use an address as a timer id.
#define ON_WM_TIMER() \
  AFX_WM_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(afxCall.wParam)); return TRUE;)
// The second argument is 0 when the message comes from a ShowWindow call; other values tell why
// the system shows or hides the window.
#define ON_WM_SHOWWINDOW()                                                                \
  AFX_WM_ENTRY(WM_SHOWWINDOW,                                                             \
               self->OnShowWindow((BOOL)afxCall.wParam, static_cast<UINT>(afxCall.lParam)); \
               return TRUE;)
// The handler changes the limits in the system's own structure, so there is no result to store.
#define ON_WM_GETMINMAXINFO()                                                             \
  AFX_WM_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo((MINMAXINFO*)afxCall.lParam);      \
               return TRUE;)
// Shared form of the mouse messages: the flags from wParam, then the point. For client-area
// messages the flags are the MK_ values and the point is in client coordinates.
#define AFX_MOUSE_ENTRY(message, member) \
  AFX_WM_ENTRY(message, self->member(AFX_WPARAM_UINT, AFX_POINT_ARG); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// In the non-client messages the same two arguments mean something else: the first is a hit-test
// code such as HTCAPTION, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCMOUSEMOVE() AFX_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
// The low word holds the MK_ flags, the high word the signed turn: 120 for one notch away from the
// user, and 0xFF88, read as -120, for one towards the user. The point is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                \
  AFX_WM_ENTRY(WM_MOUSEWHEEL,                                                             \
               afxCall.result = self->OnMouseWheel(LOWORD(afxCall.wParam),                \
                                                   (short)HIWORD(afxCall.wParam),         \
                                                   AFX_POINT_ARG);                        \
               return TRUE;)
// The result is the HT code that decides what the system does with the click, so a handler can
// make any part act as a title bar. The point is in screen coordinates.
#define ON_WM_NCHITTEST() \
  AFX_WM_ENTRY(WM_NCHITTEST, afxCall.result = self->OnNcHitTest(AFX_POINT_ARG); return TRUE;)
// Splits lParam into the repeat count (low word) and the scan code with its flag bits (high word).
// An lParam of 0x001C0001 gives a count of 1 and flags 0x1C.
#define AFX_KEY_ENTRY(message, member)                                                    \
  AFX_WM_ENTRY(message, self->member(AFX_WPARAM_UINT, LOWORD(afxCall.lParam),             \
                                     HIWORD(afxCall.lParam));                             \
               return TRUE;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
// Here the first argument is a character code, not a virtual key as in ON_WM_KEYDOWN.
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
// The low word of lParam is the hit-test code, the high word the mouse message that caused the
// request. A nonzero result stops further processing, so the cursor the handler has set stays.
#define ON_WM_SETCURSOR()                                                                 \
  AFX_WM_ENTRY(WM_SETCURSOR,                                                              \
               afxCall.result = self->OnSetCursor(CWnd::FromHandle((HWND)afxCall.wParam), \
                                                  LOWORD(afxCall.lParam),                 \
                                                  HIWORD(afxCall.lParam));                \
               return TRUE;)
// The argument is the window that loses the focus; the message may carry a null handle.
#define ON_WM_SETFOCUS()                                                                  \
  AFX_WM_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle((HWND)afxCall.wParam));    \
               return TRUE;)
// The argument is the window that receives the focus, which may be null, for example when another
// program's window is activated.
#define ON_WM_KILLFOCUS()                                                                 \
  AFX_WM_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle((HWND)afxCall.wParam));  \
               return TRUE;)
// Every WM_CTLCOLORxxx message reaches the WM_CTLCOLOR entry; nCtlColor says which.
#define ON_WM_CTLCOLOR()                                                                  \
  AFX_WM_ENTRY(WM_CTLCOLOR,                                                               \
               afxCall.result = (LRESULT)self->OnCtlColor(                                \
                   CDC::FromHandle((HDC)afxCall.wParam),                                  \
                   CWnd::FromHandle((HWND)afxCall.lParam), afxCall.message - WM_CTLCOLORMSGBOX); \
               return TRUE;)
// The first argument is the control's id, or 0 when a menu sent the message. The result is set to
// TRUE after the call, as an owner-drawing window should answer.
#define ON_WM_DRAWITEM()                                                                  \
  AFX_WM_ENTRY(WM_DRAWITEM,                                                               \
               self->OnDrawItem((int)afxCall.wParam, (LPDRAWITEMSTRUCT)afxCall.lParam);   \
               afxCall.result = TRUE; return TRUE;)
// The handler writes the item's size into the structure; TRUE tells the system that it did.
#define ON_WM_MEASUREITEM()                                                               \
  AFX_WM_ENTRY(WM_MEASUREITEM,                                                            \
               self->OnMeasureItem((int)afxCall.wParam, (LPMEASUREITEMSTRUCT)afxCall.lParam); \
               afxCall.result = TRUE; return TRUE;)
// A null lParam means the window's own scroll bar, otherwise it is the handle of a scroll bar
// control. The position in the high word has only 16 bits and counts only for the thumb codes;
// longer ranges need GetScrollInfo. reinterpret_cast also compiles where CScrollBar is merely
// declared.
#define AFX_SCROLL_ENTRY(message, member)                                                 \
  AFX_WM_ENTRY(message,                                                                   \
               self->member(LOWORD(afxCall.wParam), (short)HIWORD(afxCall.wParam),        \
                            reinterpret_cast<CScrollBar*>(                                \
                                afxCall.lParam ? CWnd::FromHandle((HWND)afxCall.lParam)   \
                                               : nullptr));                               \
               return TRUE;)
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
// The point is in screen coordinates. A menu called up from the keyboard arrives as (-1, -1),
// which the signed reading of 0xFFFF preserves, so a handler can test for it.
#define ON_WM_CONTEXTMENU()                                                               \
  AFX_WM_ENTRY(WM_CONTEXTMENU,                                                            \
               self->OnContextMenu(CWnd::FromHandle((HWND)afxCall.wParam), AFX_POINT_ARG); \
               return TRUE;)
// The command is passed on whole. The system uses its lowest four bits itself, so a handler has to
// mask with 0xFFF0 before comparing with SC_ values.
#define ON_WM_SYSCOMMAND() \
  AFX_WM_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(AFX_WPARAM_UINT, afxCall.lParam); return TRUE;)
// Arguments are the WA_ state, the other window taking part in the change, and whether this window
// is minimized.
#define ON_WM_ACTIVATE()                                                                  \
  AFX_WM_ENTRY(WM_ACTIVATE,                                                               \
               self->OnActivate(LOWORD(afxCall.wParam), CWnd::FromHandle((HWND)afxCall.lParam), \
                                HIWORD(afxCall.wParam));                                  \
               return TRUE;)
// The result is an MA_ value, which decides whether the click activates the window and whether the
// click itself is then delivered.
#define ON_WM_MOUSEACTIVATE()                                                             \
  AFX_WM_ENTRY(WM_MOUSEACTIVATE,                                                          \
               afxCall.result = self->OnMouseActivate(                                    \
                   CWnd::FromHandle((HWND)afxCall.wParam), LOWORD(afxCall.lParam),        \
                   HIWORD(afxCall.lParam));                                               \
               return TRUE;)
// Arrives before the change, so a handler can still alter position, size or flags in the
// structure.
#define ON_WM_WINDOWPOSCHANGING()                                                         \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging((WINDOWPOS*)afxCall.lParam); \
               return TRUE;)
// Arrives after the change. WM_SIZE and WM_MOVE are sent by the default processing of this
// message, so a handler that does not call it will not see them.
#define ON_WM_WINDOWPOSCHANGED()                                                          \
  AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged((WINDOWPOS*)afxCall.lParam); \
               return TRUE;)
// The entry does not free the drop handle; that is left to the handler, with DragFinish.
#define ON_WM_DROPFILES() \
  AFX_WM_ENTRY(WM_DROPFILES, self->OnDropFiles((HDROP)afxCall.wParam); return TRUE;)
// The sender's data is valid only during the call, so a handler has to copy what it wants to keep.
// The result goes back to the sender.
#define ON_WM_COPYDATA()                                                                  \
  AFX_WM_ENTRY(WM_COPYDATA,                                                               \
               afxCall.result = self->OnCopyData(CWnd::FromHandle((HWND)afxCall.wParam),  \
                                                 (COPYDATASTRUCT*)afxCall.lParam);        \
               return TRUE;)
// The window that gains the capture comes in lParam, unlike the focus messages, which use wParam.
#define ON_WM_CAPTURECHANGED()                                                            \
  AFX_WM_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle((HWND)afxCall.lParam)); \
               return TRUE;)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, self->OnEnable((BOOL)afxCall.wParam); return TRUE;)
// The result is a set of DLGC_ flags that tells the dialog manager which keys the control wants
// for itself.
#define ON_WM_GETDLGCODE() \
  AFX_WM_ENTRY(WM_GETDLGCODE, afxCall.result = self->OnGetDlgCode(); return TRUE;)
// The low word is the menu's position in its parent, and the high word is nonzero for the window
// menu.
#define ON_WM_INITMENUPOPUP()                                                             \
  AFX_WM_ENTRY(WM_INITMENUPOPUP,                                                          \
               self->OnInitMenuPopup(CMenu::FromHandle((HMENU)afxCall.wParam),            \
                                     LOWORD(afxCall.lParam), (BOOL)HIWORD(afxCall.lParam)); \
               return TRUE;)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, self->OnCancelMode(); return TRUE;)
// When the window is being deactivated, a result of FALSE prevents the change, so the handler's
// answer is stored.
#define ON_WM_NCACTIVATE() \
  AFX_WM_ENTRY(WM_NCACTIVATE, afxCall.result = self->OnNcActivate((BOOL)afxCall.wParam); return TRUE;)
// Only when the first argument is TRUE does lParam point at a full NCCALCSIZE_PARAMS. When it is
// FALSE there is a single RECT, so a handler may touch no more than rgrc[0].
#define ON_WM_NCCALCSIZE()                                                                \
  AFX_WM_ENTRY(WM_NCCALCSIZE,                                                             \
               self->OnNcCalcSize((BOOL)afxCall.wParam, (NCCALCSIZE_PARAMS*)afxCall.lParam); \
               return TRUE;)

// --- Reflected messages (handled by the control that sent them) ----------------------------
// A null brush means "not handled": the parent then colours the control.
#define ON_WM_CTLCOLOR_REFLECT()                                                          \
  AFX_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR,                                             \
               HBRUSH afxBrush = self->CtlColor(CDC::FromHandle((HDC)afxCall.wParam),     \
                                                afxCall.message - WM_CTLCOLORMSGBOX);     \
               afxCall.result = (LRESULT)afxBrush; return afxBrush != nullptr;)
// The key is the message number plus the reflection offset, so a class can handle its own drawing
// here and still have a separate entry for what its children send.
#define ON_WM_DRAWITEM_REFLECT()                                                          \
  AFX_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, self->DrawItem((LPDRAWITEMSTRUCT)afxCall.lParam); \
               afxCall.result = TRUE; return TRUE;)
// As with drawing, no id is passed: the control handles the request for itself.
#define ON_WM_MEASUREITEM_REFLECT()                                                       \
  AFX_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM,                                          \
               self->MeasureItem((LPMEASUREITEMSTRUCT)afxCall.lParam);                    \
               afxCall.result = TRUE; return TRUE;)
// There is no scroll bar argument, since the object handling the message is the scroll bar.
#define ON_WM_HSCROLL_REFLECT()                                                           \
  AFX_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL,                                              \
               self->HScroll(LOWORD(afxCall.wParam), (short)HIWORD(afxCall.wParam)); return TRUE;)
#define ON_WM_VSCROLL_REFLECT()                                                           \
  AFX_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL,                                              \
               self->VScroll(LOWORD(afxCall.wParam), (short)HIWORD(afxCall.wParam)); return TRUE;)
// The id is 0 because the control does not need to be told its own. The code is cut to 16 bits, as
// WM_COMMAND carries it in one word.
#define ON_CONTROL_REFLECT(code, memberFxn)                                               \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0,                        \
                (self->*(memberFxn))(); return TRUE;)
// Here the handler decides: its return value becomes the entry's, so FALSE reports the
// notification as not handled.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, return (self->*(memberFxn))();)
// Expands to two arguments, the header and the place for the result, so it belongs inside a call's
// parentheses. It needs pExtra to point at an AFX_NOTIFY.
#define AFX_NOTIFY_ARGS \
  static_cast<AFX_NOTIFY*>(afxCall.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(afxCall.pExtra)->pResult
// Notification codes are small negative numbers; the cast keeps their low 16 bits. GVN_BEGINDRAG,
// 0U - 880U, is 0xFFFFFC90 and is stored as 0xFC90, so a search has to cut the incoming code the
// same way.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0,                         \
                (self->*(memberFxn))(AFX_NOTIFY_ARGS); return TRUE;)
// Lets the handler answer FALSE when it does not want the notification to count as handled.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                             \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0,                         \
                return (self->*(memberFxn))(AFX_NOTIFY_ARGS);)

// --- Commands, control notifications and update handlers ----------------------------------
#define ON_COMMAND(id, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, (self->*(memberFxn))(); return TRUE;)
// The handler gets the command id, so one member can serve several entries, and its return value
// says whether the command is done.
#define ON_COMMAND_EX(id, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return (self->*(memberFxn))(afxCall.nID);)
// One entry covers the ids from id to idLast; the handler is given the actual id to tell them
// apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, (self->*(memberFxn))(afxCall.nID); return TRUE;)
// Uses the same message and id as ON_COMMAND but a different code, so a command can have one entry
// to carry it out and another to update its menu item or button. pExtra must point at the CCmdUI
// in this case.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                               \
  AFX_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id,                                 \
                (self->*(memberFxn))(static_cast<CCmdUI*>(afxCall.pExtra)); return TRUE;)
// The handler is not given the id as a separate argument; it has only the CCmdUI to tell the
// commands apart.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                 \
  AFX_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast,                             \
                (self->*(memberFxn))(static_cast<CCmdUI*>(afxCall.pExtra)); return TRUE;)
// First and last id are the same, so the entry fits a single control.
#define ON_CONTROL(code, id, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, (WORD)(code), id, id, (self->*(memberFxn))(); return TRUE;)
// The same notification from a run of controls; the id passed to the handler says which one sent
// it.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                     \
  AFX_MAP_ENTRY(WM_COMMAND, (WORD)(code), id, idLast, (self->*(memberFxn))(afxCall.nID);  \
                return TRUE;)
// This and the shorthands below differ from ON_CONTROL only in having the notification code filled
// in.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// An ordinary push button sends this only with the BS_NOTIFY style.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Also arrives when the program itself sets the text of a single-line edit, so a handler that
// writes to its own control can call itself again.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Sent before the changed text is drawn, whereas EN_CHANGE comes after.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// Not sent by a drop-down list, which has no edit part.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// A static control sends its clicks only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// The handler takes the header and a place for the result, and the entry reports the notification
// as handled whatever the handler stores there.
#define ON_NOTIFY(code, id, memberFxn) \
  AFX_MAP_ENTRY(WM_NOTIFY, (WORD)(code), id, id, (self->*(memberFxn))(AFX_NOTIFY_ARGS); return TRUE;)
// The id comes first, before the header and the result.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                      \
  AFX_MAP_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast,                                      \
                (self->*(memberFxn))(afxCall.nID, AFX_NOTIFY_ARGS); return TRUE;)
// Passes the id even though the entry names a single one, so the handler has the same signature as
// for ON_NOTIFY_EX_RANGE. Its return value decides whether the notification counts as handled.
#define ON_NOTIFY_EX(code, id, memberFxn) \
  AFX_MAP_ENTRY(WM_NOTIFY, (WORD)(code), id, id, return (self->*(memberFxn))(afxCall.nID, AFX_NOTIFY_ARGS);)
// Combines both: a run of ids, and a handler that can decline by returning FALSE.
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                   \
  AFX_MAP_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast,                                      \
                return (self->*(memberFxn))(afxCall.nID, AFX_NOTIFY_ARGS);)

// --- Any message ---------------------------------------------------------------------------
#define ON_MESSAGE(message, memberFxn)                                                    \
  AFX_WM_ENTRY(message, afxCall.result = (self->*(memberFxn))(afxCall.wParam, afxCall.lParam); \
               return TRUE;)
// A registered message gets its number from RegisterWindowMessage at run time, so it cannot be a
// constant in the table. The entry keeps the address of the variable instead and leaves the
// message field 0. It is written out in full because AFX_MAP_ENTRY sets that last field to null.
// The variable must outlive the static table, so it has to be a global or static one.
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn)                                 \
  {0, 0, 0, 0,                                                                            \
   [](CCmdTarget* afxTarget, AfxMsgCall& afxCall) -> BOOL {                               \
     afxCall.result = (static_cast<ThisClass*>(afxTarget)->*(memberFxn))(afxCall.wParam,  \
                                                                         afxCall.lParam); \
     return TRUE;                                                                         \
   },                                                                                     \
   &(messageVariable)},
// Thread messages (posted with a null window) to a CWinThread.
#define ON_THREAD_MESSAGE(message, memberFxn)                                             \
  AFX_WM_ENTRY(message, (self->*(memberFxn))(afxCall.wParam, afxCall.lParam); return TRUE;)
