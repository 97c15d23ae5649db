/*
 * Creates modeless dialog windows from template resources and feeds them dialog keys. The template
 * is copied, turned into a child style on request, and created under a hook that ties the window
 * to its object. AfxDlgProc declines everything, leaving messages to the object, while
 * AfxPreTranslateDialogInput must run before a message is dispatched.
 */
#include "mfc/window/DialogTemplate.h"

#include <cstring>
#include <vector>

#include "mfc/core/AfxState.h"
#include "mfc/window/CWnd.h"
#include "mfc/app/ResourceChain.h"

namespace {

// The style field of either template form.
DWORD* StyleOf(BYTE* templateBytes) {
  const WORD* words = reinterpret_cast<const WORD*>(templateBytes);
  // The extended form starts with version 1 and signature 0xFFFF; its help id and extended style
  // precede the style, so the offset is 2 + 2 + 4 + 4 = 12.
  const bool extended = words[0] == 1 && words[1] == 0xFFFF;
  return reinterpret_cast<DWORD*>(templateBytes + (extended ? 12 : 0));
}

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

HWND AfxCreateDialogWindow(CWnd* object, UINT templateId, HWND parent, bool forceChild,
                           bool* attached) {
  if (attached) *attached = false;
  HINSTANCE module = AfxFindResourceHandle(templateId, RT_DIALOG);
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  if (!resource) return nullptr;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  const DWORD size = ::SizeofResource(module, resource);
  if (!data || size < sizeof(DLGTEMPLATE)) return nullptr;
  // Resource memory is read-only, so the style is edited in a copy.
  std::vector<BYTE> copy(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  if (forceChild) {
    DWORD* style = StyleOf(copy.data());
    *style = (*style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                         WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) |
             WS_CHILD | DS_CONTROL;
  }
  AfxInitCommonControlsOnce();
  AfxHookWindowCreate(object);
  HWND window = ::CreateDialogIndirectParamW(
      module, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), parent, &AfxDlgProc, 0);
  // The hook must be removed right after creation, even a failed one, or it could catch an
  // unrelated window.
  const BOOL seen = AfxUnhookWindowCreate();
  if (attached) *attached = seen;
  return window;
}

BOOL AfxPreTranslateDialogInput(HWND dialog, MSG* msg, bool withMouse) {
  const bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                     (withMouse && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
  if (!input || !dialog) return FALSE;
  // Input for windows outside the dialog is left to its normal route.
  if (msg->hwnd != dialog && !::IsChild(dialog, msg->hwnd)) return FALSE;
  return ::IsDialogMessageW(dialog, msg);
}
