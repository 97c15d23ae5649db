// Resource ids of the control column's panes (PTZ pane and its pictures).
#pragma once

#define IDD_PTZ_PANE 378
#define IDC_PTZ_LEFT 1045
#define IDC_PTZ_UP 1044
#define IDC_PTZ_RIGHT 203
#define IDC_PTZ_DOWN 199
#define IDC_PTZ_HOME 206
#define IDC_PTZ_STOP 209
#define IDC_PTZ_ZOOM_IN 253        // reports 2: zoom command 5
#define IDC_PTZ_ZOOM_OUT 256       // reports 1: zoom command 6
#define IDC_PTZ_SET_PRESET 401
#define IDC_PTZ_CALL_PRESET 402
#define IDC_PTZ_AUTO_CRUISE 236
#define IDC_PTZ_STOP_CRUISE 250
#define IDC_PTZ_PRESET_NUMBER 270
#define IDC_PTZ_PRESET_SPIN 339
#define IDC_PTZ_PRESET_LABEL 237
#define IDC_PTZ_TITLE 245
#define IDC_PTZ_ZOOM_LABEL 1246
// Commands the video view sends the pane.
#define ID_PTZ_SET_PRESET 230
#define ID_PTZ_CALL_PRESET 232
#define ID_PTZ_AUTO_SCAN 1071

// The direction, home, stop and zoom buttons' pictures: normal, pressed, disabled.
#define IDB_PTZ_LEFT_NORMAL 146
#define IDB_PTZ_LEFT_PRESSED 144
#define IDB_PTZ_LEFT_DISABLED 246
#define IDB_PTZ_UP_NORMAL 138
#define IDB_PTZ_UP_PRESSED 134
#define IDB_PTZ_UP_DISABLED 252
#define IDB_PTZ_RIGHT_NORMAL 150
#define IDB_PTZ_RIGHT_PRESSED 148
#define IDB_PTZ_RIGHT_DISABLED 248
#define IDB_PTZ_DOWN_NORMAL 154
#define IDB_PTZ_DOWN_PRESSED 152
#define IDB_PTZ_DOWN_DISABLED 238
#define IDB_PTZ_HOME_NORMAL 142
#define IDB_PTZ_HOME_PRESSED 140
#define IDB_PTZ_HOME_DISABLED 255
#define IDB_PTZ_STOP_NORMAL 158
#define IDB_PTZ_STOP_PRESSED 156
#define IDB_PTZ_STOP_DISABLED 258
#define IDB_PTZ_ZOOM_IN_NORMAL 251
#define IDB_PTZ_ZOOM_IN_PRESSED 250
#define IDB_PTZ_ZOOM_IN_DISABLED 322
#define IDB_PTZ_ZOOM_OUT_NORMAL 254
#define IDB_PTZ_ZOOM_OUT_PRESSED 253
#define IDB_PTZ_ZOOM_OUT_DISABLED 327
