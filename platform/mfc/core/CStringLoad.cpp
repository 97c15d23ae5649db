// CString::LoadString lives in the window layer, which owns the resource chain.
#include <vector>

#include "mfc/core/CString.h"
#include "mfc/app/ResourceChain.h"
#include "mfc/core/TextEdge.h"

BOOL CString::LoadString(UINT id) {
  HINSTANCE module = AfxFindStringResourceHandle(id);
  const wchar_t* text = nullptr;
  const int length = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) {
    Empty();
    return FALSE;
  }
  *this = AfxUtf8(text, length);
  return TRUE;
}
