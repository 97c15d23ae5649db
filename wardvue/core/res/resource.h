// Resource ids of the main client, shared by Wardvue.rc and the code.
#pragma once

#include "devices_ids.h"

#define IDR_MAINFRAME 356          // document string, icon and tray icon
#define IDD_ABOUTBOX 353
#define IDC_ABOUT_VERSION 1069     // "Wardvue  Ver" and the version
#define IDC_ABOUT_NOTE 1131
#define IDC_ABOUT_ICON 1132
#define IDR_BUILTIN_LANGUAGE 285
#define IDD_LOGIN 110
#define IDD_CHANGE_PASSWORD 111
#define IDI_LOGIN 358
#define IDC_LOGIN_CHANGE 202       // "Change password" check box
#define IDC_LOGIN_UNUSED 286       // hidden, no function
#define IDC_LOGIN_ICON 304
#define IDC_LOGIN_DATE_LABEL 1302
#define IDC_LOGIN_NAME_LABEL 1303
#define IDC_LOGIN_PASSWORD_LABEL 1304
#define IDC_LOGIN_DATE 306
#define IDC_LOGIN_PASSWORD 319
#define IDC_LOGIN_NAME 352
#define IDC_OLD_PASSWORD 270
#define IDC_NEW_PASSWORD 272
#define IDC_CONFIRM_PASSWORD 274
#define IDC_OLD_PASSWORD_LABEL 1306
#define IDC_NEW_PASSWORD_LABEL 1307
#define IDC_CONFIRM_PASSWORD_LABEL 1308   // the built-in English language copy, of type "INI"

// String-table entries that hold a language key (translated at run time) or a fixed text.
#define IDS_INFORMATION 61220      // "#0157"
#define IDS_APP_TITLE 61419        // "#0238"
#define IDS_ABOUT_VERSION 61420    // "Wardvue  Ver"
#define IDS_LOGIN_TITLE 61422      // "#0300"
#define IDS_LOCK_TITLE 61288       // "#0301"

#include "frame_ids.h"
#include "wall_ids.h"
#include "panes_ids.h"
