#pragma once
// Ids shared by the window-layer tests and their resource scripts.
#define IDD_SETTINGS 100
#define IDC_NAME 1001
#define IDC_NUMBER 1002
#define IDC_ENABLED 1003
#define IDC_MODE_FIRST 1004
#define IDC_MODE_SECOND 1005
#define IDC_MODE_THIRD 1006
#define IDC_SERIES 1007
#define IDC_PROBE 1008
#define IDC_SWATCH 1009

// A string the program and the test library both define, and one only the library has.
#define IDS_SHARED 2000
#define IDS_LIBRARY_ONLY 2001
#define IDS_CHINESE 2002
// A dialog only the test library carries.
#define IDD_LIBRARY 300
