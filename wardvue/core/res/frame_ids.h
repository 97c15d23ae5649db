// Resource and control ids of the main frame and its title and play-control views.
#pragma once

#define ID_VIEW_DOCK_PANEL 160         // shows or hides the docked panel
#define IDC_DOCK_PANEL 1233            // the docked panel's control id
#define ID_INDICATOR_MESSAGE_AREA 113  // status bar panes: empty, local address, start time
#define ID_INDICATOR_LOCAL_ADDRESS 114
#define ID_INDICATOR_START_TIME 115

#define IDB_VIEW_BACKGROUND 280        // the skinned views' dark blue (also the control view's)
#define IDB_TITLE_LOGO 330
#define IDB_TITLE_MINIMISE 286
#define IDB_TITLE_SCREEN_MODE 331
#define IDB_TITLE_CLOSE 285
#define IDB_START_ALL 287
#define IDB_STOP_ALL 289
#define IDB_SYSTEM_SETTINGS 310
#define IDB_HISTORY 314
#define IDB_ABOUT 326
#define IDB_FULL_SCREEN 332
#define IDB_WINDOWS_4 166
#define IDB_WINDOWS_6 167
#define IDB_WINDOWS_9 127
#define IDB_WINDOWS_16 297
#define IDB_WINDOWS_36 288
#define IDB_WINDOWS_64 264
