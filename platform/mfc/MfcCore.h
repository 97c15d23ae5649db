#pragma once
// The non-window classes of the suite's MFC-style layer in one include.
#include "mfc/CArchive.h"
#include "mfc/CFile.h"
#include "mfc/CFileException.h"
#include "mfc/CMapStringToOb.h"
#include "mfc/CObject.h"
#include "mfc/CPoint.h"
#include "mfc/CRect.h"
#include "mfc/CSize.h"
#include "mfc/CString.h"
#include "mfc/CStringArray.h"
#include "mfc/CTime.h"
