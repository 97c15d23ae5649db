// Resource ids of the device catalogue's dialogs, shared by Catalogue.rc and the code. They are
// linked into the client beside its own resources, so they stay clear of the core's ids.
#pragma once

#define IDD_SCHEDULE_MANAGER 327
#define IDD_DEVICE_GENERAL 380
#define IDD_ALARM_SCHEDULE 381
#define IDD_RECORD_SCHEDULE 382
#define IDD_DEVICE_EDIT 383
#define IDD_SCHEDULE_PERIOD 385
#define IDD_TIME_SLOT 387
#define IDD_CHANGE_ALIAS 389
#define IDR_PERIOD_TOOLBAR 207
#define IDR_PERIOD_DELETE_MENU 213

// Shared by several dialogs.
#define IDC_SAVE 178
#define IDC_CLOSE 181
#define IDC_NAME 270
#define IDC_NEW_NAME 272
#define IDC_PERIOD_LIST 1036

// Device edit dialog.
#define IDC_NAME_LABEL 1128
#define IDC_PAGE_TABS 349
#define IDC_ADD_CONTINUE 202

// General page.
#define IDC_SERIES 223
#define IDC_SERIES_LABEL 1097
#define IDC_ADDRESS 272
#define IDC_PORT 274
#define IDC_ACCOUNT 276
#define IDC_PASSWORD 278
#define IDC_ADDRESS_LABEL 1098
#define IDC_PORT_LABEL 1099
#define IDC_ACCOUNT_LABEL 1100
#define IDC_PASSWORD_LABEL 1101

// Schedule pages.
#define IDC_ENABLED 202
#define IDC_ALL_TIME 321
#define IDC_SCHEDULE_ARMED 326
#define IDC_TRIGGER_MOTION 205
#define IDC_TRIGGER_INPUT 208
#define IDC_ACTION_SIREN 212
#define IDC_ACTION_SNAPSHOT 214
#define IDC_ACTION_RECORD 217
#define ID_PERIOD_ADD 32812
#define ID_PERIOD_MODIFY 32813
#define ID_PERIOD_DELETE 32814
#define ID_PERIOD_DELETE_SELECTED 32800
#define ID_PERIOD_DELETE_ALL 32801

// Period editors.
#define IDC_DAY_SUNDAY 218
#define IDC_DAY_MONDAY 202
#define IDC_DAY_TUESDAY 205
#define IDC_DAY_WEDNESDAY 208
#define IDC_DAY_THURSDAY 212
#define IDC_DAY_FRIDAY 214
#define IDC_DAY_SATURDAY 217
#define IDC_INVERT_DAYS 1058
#define IDC_START_TIME 1051
#define IDC_END_TIME 1052
#define IDC_PERIOD_MOTION 1053
#define IDC_PERIOD_INPUT 1054
#define IDC_PERIOD_SIREN 1055
#define IDC_PERIOD_SNAPSHOT 1056
#define IDC_PERIOD_RECORD 1057
#define IDC_START_LABEL 1301
#define IDC_END_LABEL 1305

// Change-name dialog.
#define IDC_CURRENT_NAME_LABEL 1309
#define IDC_NEW_NAME_LABEL 1310

// Schedule manager.
#define IDC_SCHEDULE_LIST 1125
#define IDC_SCHEDULE_DEVICES 1036
#define IDC_NEW_SCHEDULE 1126
