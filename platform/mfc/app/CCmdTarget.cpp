/*
 * Finds handlers in message maps and calls them. FindMessageEntry searches from the map
 * GetMessageMap returns through its base maps, and both DispatchToMap and OnCmdMsg rely on it. The
 * root map here has no entries and a null base, which ends the walk.
 */
#include "mfc/app/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP* NoBaseMap() { return nullptr; }
const AFX_MSGMAP kRootMap = {&NoBaseMap, kNoEntries};

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
  if (entry.pRegistered && *entry.pRegistered == 0) return false;  // not registered (yet)
  const UINT entryMessage = entry.pRegistered ? *entry.pRegistered : entry.nMessage;
  return entryMessage == message && entry.nCode == code && id >= entry.nID && id <= entry.nLastID;
}
}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
  // Maps nearer the derived class come first, so their entries win over a base's for the same
  // message, code and id.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap()) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (Matches(*entry, message, code, id)) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::DispatchToMap(UINT mapMessage, UINT code, UINT id, AfxMsgCall& call) {
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(mapMessage, code, id);
  return entry ? entry->pfn(this, call) : FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = WM_COMMAND;
  UINT code = static_cast<UINT>(nCode);
  // All bits of CN_UPDATE_COMMAND_UI are set, so splitting it would give message 0xFFFF. Other
  // codes split: MAKELONG(5, WM_NOTIFY) gives WM_NOTIFY and code 5, and CN_COMMAND stays
  // WM_COMMAND with code 0.
  if (code != CN_UPDATE_COMMAND_UI) {
    message = HIWORD(code) ? HIWORD(code) : WM_COMMAND;
    code = LOWORD(code);
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, nID);
  if (!entry) return FALSE;
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pfn = entry->pfn;
    return TRUE;
  }
  AfxMsgCall call{message, 0, 0, 0, nID, nCode, pExtra};
  return entry->pfn(this, call);
}
