#include "mfc/docview/ToolBarResource.h"

#include "mfc/app/ResourceChain.h"

namespace {

// Two layouts exist: words after a version word of 1 (version, width, height, count, ids), and
// the one MinGW's windres writes, double words without a version (width, height, count, ids).
bool ParseToolBar(const BYTE* data, DWORD size, AfxToolBarLayout& layout) {
  const WORD* words = reinterpret_cast<const WORD*>(data);
  if (size >= 8 && words[0] == 1 && size == 8u + 2u * words[3]) {
    layout.width = words[1];
    layout.height = words[2];
    layout.ids.assign(words + 4, words + 4 + words[3]);
    return true;
  }
  const DWORD* dwords = reinterpret_cast<const DWORD*>(data);
  if (size >= 12 && dwords[2] < 4096 && size == 12u + 4u * dwords[2]) {
    layout.width = static_cast<int>(dwords[0]);
    layout.height = static_cast<int>(dwords[1]);
    layout.ids.assign(dwords + 3, dwords + 3 + dwords[2]);
    return true;
  }
  return false;
}

}  // namespace

BOOL AfxLoadToolBarLayout(UINT id, AfxToolBarLayout& layout) {
  const LPCWSTR type = MAKEINTRESOURCEW(241);  // RT_TOOLBAR
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), type);
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (!resource) return FALSE;
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
  return data && ParseToolBar(data, ::SizeofResource(module, resource), layout);
}
