/*
 * Resource numbers for the grid test's dialog, grid control and image strip.
 */
#pragma once
#define IDD_DEVICE_TABLE 386
#define IDC_DEVICE_GRID 292
#define IDB_CELL_IMAGES 176
