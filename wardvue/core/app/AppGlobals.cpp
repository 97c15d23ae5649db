/*
 * Defines the client's shared state with the values it holds until start-up replaces them.
 */
#include "app/AppGlobals.h"

#include "panelkit/records/CSch_dataSet.h"

CString g_appDir;
CString g_appTitle = "Wardvue Station";
CString g_loginTitle = "Login-Wardvue Station";
const char* const g_versionText = "1.0.1.10";
volatile LONG g_startingCount = 0;
HANDLE g_batchEvent = nullptr;
CString g_storagePaths[12];

namespace {
CSch_dataSet g_schedules[100];
}  // namespace

// Hands out the 100 schedules as an untyped pointer, so users must know the element type.
void* const g_scheduleTables = g_schedules;

CLanguage g_language('$');

CString MainWindowTitle() { return g_appTitle + "(V" + g_versionText + ")"; }
