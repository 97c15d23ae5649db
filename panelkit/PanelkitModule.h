#pragma once
#include <windows.h>

// Panelkit.dll's own module (its resources).
HINSTANCE PanelkitModule();
