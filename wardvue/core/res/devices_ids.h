// Resource ids of the device list pane.
#pragma once

#define IDD_DEVICE_LIST 103
#define IDC_DEVICE_GRID 292
#define IDC_DEVICE_FILTER 223
#define IDC_DEVICE_NOTE1 1049
#define IDC_DEVICE_NOTE2 1050
