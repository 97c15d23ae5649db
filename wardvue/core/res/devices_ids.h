// Resource ids of the device list pane.
#pragma once

#define IDD_DEVICE_LIST 103
#define IDC_DEVICE_GRID 292
#define IDC_DEVICE_FILTER 223
#define IDC_DEVICE_NOTE1 1049
#define IDC_DEVICE_NOTE2 1050
#define IDB_DEVICE_INDICATORS 176  // the indicator column's five images, 32 x 16 each
#define IDR_SIREN 222              // WAVE: the siren when no sound file is set
