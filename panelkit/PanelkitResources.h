#pragma once
// Resources Panelkit.dll carries (used by .rc and code).
#define IDD_PANELKIT_TIP 15000
#define IDB_PANELKIT_STRIPES 15001
#define IDB_PANELKIT_BLUE 15002
