#pragma once
// Creating a dialog window from a template resource found along the resource chain, attached
// to its object before its first message. Internal to the layer (dialogs and form views).
#include <windows.h>

class CWnd;

// forceChild turns a popup template into a child window (form views, pages placed in a
// parent). Null when the template is missing or the window could not be made.
HWND AfxCreateDialogWindow(CWnd* object, UINT templateId, HWND parent, bool forceChild);

// The dialog procedure of every dialog of the layer: all work happens in the object's map, so
// it answers FALSE (let the dialog manager do the default).
INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
