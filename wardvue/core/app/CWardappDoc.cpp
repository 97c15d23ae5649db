/*
 * Supplies the run-time class through which the framework creates the document.
 */
#include "app/CWardappDoc.h"

IMPLEMENT_DYNCREATE(CWardappDoc, CDocument)
