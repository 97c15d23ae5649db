#pragma once
// Root of everything that receives commands: windows, documents, templates, threads. Holds the
// message-map machinery (AfxMsgMap.h) and the command routing entry point OnCmdMsg.
#include <windows.h>

#include "mfc/core/CObject.h"
#include "mfc/WvMfcApi.h"

class CCmdTarget;
class CCmdUI;

// One handler call: the raw message and, for commands and notifications, the id, code and the
// routed extra data (CCmdUI* for update handlers, AFX_NOTIFY* for notifications).
struct AfxMsgCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
  UINT nID;
  int nCode;
  void* pExtra;
};

// A map entry's handler: cracks the call's arguments, calls the member and says whether the
// message counts as handled.
using AFX_PMSG = BOOL (*)(CCmdTarget* target, AfxMsgCall& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // window message, WM_COMMAND, WM_NOTIFY or a reflected message
  UINT nCode;      // control notification code, or 0
  UINT nID;        // first control or command id
  UINT nLastID;    // last id of a range (== nID otherwise)
  AFX_PMSG pfn;    // null ends the table
  const UINT* pRegistered;  // ON_REGISTERED_MESSAGE: the registered message number
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Data routed with WM_NOTIFY.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Filled instead of calling the handler when OnCmdMsg only probes for one.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pfn;
};

// Code values of OnCmdMsg beside control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

class WVMFC_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Offers a command (or control notification, or update request) to this target's message
  // map: nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI or MAKELONG(code, WM_NOTIFY / reflected
  // message). Derived targets route further (a frame to its view, a view to its document).
  // With pHandlerInfo the handler is only looked for, not called.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Looks a message up in this target's map chain; message is the map key (WM_COMMAND etc).
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

  // Calls the handler of the first matching map entry; FALSE when there is none or it
  // declined (the _EX handlers).
  BOOL DispatchToMap(UINT mapMessage, UINT code, UINT id, AfxMsgCall& call);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};
