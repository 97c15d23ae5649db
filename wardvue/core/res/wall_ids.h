// Resource ids of the video wall, the video view and the snapshot dialog.
#pragma once

#define IDB_PANE_BUTTONS 169       // bottom-bar icons, 16 pixels each, white transparent
#define IDB_PANE_ALARM 225         // the alarm icon
#define IDC_SWAP_CURSOR 132
#define IDC_DROP_CURSOR 135
#define IDR_PANE_MENU 367          // popup 0: the context menu of a video window
#define IDS_PANE_FONT_FACE 61297   // "MS Shell Dlg"

#define ID_PANE_STOP_VIDEO 155
#define ID_PANE_STRETCH 153
#define ID_PANE_WEB_PAGE 32816
#define ID_PANE_MODIFY_DEVICE 126
#define ID_PANE_DELETE_DEVICE 120
#define ID_PANE_SNAPSHOT 131
#define ID_PANE_RECORD 128

#define IDD_SNAPSHOT 109
#define IDC_SNAPSHOT_FOLDER 270
#define IDC_SNAPSHOT_TAKE 178
#define IDC_SNAPSHOT_OPEN_FOLDER 183
#define IDC_SNAPSHOT_DELETE 185
#define IDC_SNAPSHOT_DELETE_ALL 187
#define IDC_SNAPSHOT_CLOSE 189
#define IDC_SNAPSHOT_LIST 1036
#define IDC_SNAPSHOT_PREVIEW 1041
