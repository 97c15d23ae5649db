// Resource ids of the main client, shared by Wardvue.rc and the code.
#pragma once

#define IDR_MAINFRAME 356          // document string, icon and tray icon
#define IDD_ABOUTBOX 353
#define IDC_ABOUT_VERSION 1069     // "Wardvue  Ver" and the version
#define IDC_ABOUT_NOTE 1131
#define IDC_ABOUT_ICON 1132
#define IDR_BUILTIN_LANGUAGE 285   // the built-in English language copy, of type "INI"

// String-table entries that hold a language key (translated at run time) or a fixed text.
#define IDS_INFORMATION 61220      // "#0157"
#define IDS_APP_TITLE 61419        // "#0238"
#define IDS_ABOUT_VERSION 61420    // "Wardvue  Ver"
#define IDS_LOGIN_TITLE 61422      // "#0300"
