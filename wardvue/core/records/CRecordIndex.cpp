/*
 * Defines the single program-wide index object that the header declares extern.
 */
#include "records/CRecordIndex.h"

CRecordIndex g_recordIndex;

void CRecordIndex::Load(const char*) {}

void CRecordIndex::Clear() {}
