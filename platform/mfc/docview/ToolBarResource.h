#pragma once
// A TOOLBAR resource read along the resource chain: the image size and the command ids of its
// buttons in order (ID_SEPARATOR for a gap). Tool bars and owner-drawn menus take their images
// from the bitmap of the same id.
#include <windows.h>

#include <vector>

#include "mfc/WvMfcApi.h"

struct AfxToolBarLayout {
  int width = 0;
  int height = 0;
  std::vector<UINT> ids;
};

// FALSE when no module of the chain holds the resource or its layout is not one of the two
// known forms.
WVMFC_API BOOL AfxLoadToolBarLayout(UINT id, AfxToolBarLayout& layout);
