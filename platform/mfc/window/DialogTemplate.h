#pragma once
// Creating a dialog window from a template resource found along the resource chain, attached
// to its object before its first message. Internal to the layer (dialogs and form views).
#include <windows.h>

class CWnd;

// forceChild turns a popup template into a child window (form views, pages placed in a
// parent). Null when the template is missing or the window could not be made; attached says
// whether the window existed (and so took the object through PostNcDestroy).
HWND AfxCreateDialogWindow(CWnd* object, UINT templateId, HWND parent, bool forceChild,
                           bool* attached = nullptr);

// The dialog procedure of every dialog of the layer: all work happens in the object's map, so
// it answers FALSE (let the dialog manager do the default).
INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Keyboard (and, with mouse, mouse) input aimed at dialog or one of its controls, offered to
// the dialog manager (Tab, Enter, Escape, mnemonics); TRUE when it took the message.
BOOL AfxPreTranslateDialogInput(HWND dialog, MSG* msg, bool withMouse);
