/*
 * Plain integer macros, so that the resource compiler and the C++ tests can share them; no two ids
 * here have the same value.
 */
#pragma once
// Ids of the controls test and its resources.
#define IDD_CONTROLS 700
#define IDC_LIST 701
#define IDC_TREE 702
#define IDC_TAB 703
#define IDC_SPIN_BUDDY 704
#define IDC_SPIN 705
#define IDC_SLIDER 706
#define IDC_DATE 707
#define IDC_IP 708
#define IDC_OWNERDRAW 709
#define IDC_COMBO 710
#define IDB_IMAGES 720
#define IDR_TOOLS 730
#define IDR_MENU 740
#define ID_TOOL_A 741
#define ID_TOOL_B 742
#define ID_TOOL_C 743
#define ID_OPEN 744
#define ID_PANE_ADDRESS 113
