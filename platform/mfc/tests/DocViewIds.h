#pragma once
// Ids of the document/view test and its resources.
#define IDR_SAMPLE 500
#define IDD_SIDE_FORM 501
#define IDC_SIDE_NAME 502
#define ID_ROUTE_ALL 40001
#define ID_ROUTE_DOCUMENT 40002
#define ID_ROUTE_APPLICATION 40003
#define ID_ROUTE_PANE_FIRST 40004
#define ID_NOBODY 40005
#define ID_GREYED 40006
