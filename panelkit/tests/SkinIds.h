#pragma once
// Ids of the skinned-window tests' own resources.
#define IDB_TEST_BUTTON 900
#define IDD_TEST_PANE 901
#define IDD_TEST_POPUP 902
#define IDC_TEST_EDIT 903
