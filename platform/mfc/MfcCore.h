#pragma once
// The non-window classes of the suite's MFC-style layer in one include.
#include "mfc/core/CArchive.h"
#include "mfc/core/CFile.h"
#include "mfc/core/CFileException.h"
#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CObject.h"
#include "mfc/core/CPoint.h"
#include "mfc/core/CRect.h"
#include "mfc/core/CSize.h"
#include "mfc/core/CString.h"
#include "mfc/core/CStringArray.h"
#include "mfc/core/CTime.h"
