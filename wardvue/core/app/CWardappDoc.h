#pragma once
// The client's document: empty. The client keeps its data in record files and global objects;
// the document only lets the document template make the frame and its views.
#include "mfc/docview/CDocument.h"

class CWardappDoc : public CDocument {
  DECLARE_DYNCREATE(CWardappDoc)
};
