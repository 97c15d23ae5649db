#pragma once
// What the two skinned bases (CNewDialog, CNewView) share: the background, the hover search
// over the button slots, the tip window and the tip text.
#include <windows.h>

#include "mfc/core/CPoint.h"
#include "mfc/core/CString.h"

class CButtonRect;
class CMytipDlg;
class CWnd;

namespace skin {

constexpr int kButtonSlots = 45;
constexpr UINT kTipTimer = 8;

// "bk.bmp" in the program's folder when it exists, else empty.
CString BackgroundFile();

// One paint cycle of window with the background (file first, else bitmap resource, else none),
// tiled; framed: black with the texture from (2, 26) on.
void PaintBackground(CWnd* window, int framed, UINT bitmapId, const CString& file);

// Hover search in slot order: buttons under point glow, the others stop glowing; the last one
// hit is returned (null when none).
CButtonRect* FindHoverButton(CButtonRect* const (&slots)[kButtonSlots], CPoint point);

// Deletes every button of the slots and forgets the hover button (one of them).
void DeleteButtons(CButtonRect* (&slots)[kButtonSlots], CButtonRect*& hover);
// Puts button in the slot, deleting the one there; a slot out of range deletes button.
void ReplaceButton(CButtonRect* (&slots)[kButtonSlots], CButtonRect*& hover, int slot,
                   CButtonRect* button);
// The button a left click at point goes to (hover search first when there is no hover
// button), or null when it goes to none.
CButtonRect* ClickedButton(CButtonRect* const (&slots)[kButtonSlots], CButtonRect*& hover,
                           CPoint point);
// Repaints every button of the slots.
void RepaintButtons(CButtonRect* const (&slots)[kButtonSlots]);

// Shows the hover button's tip text (when it has one) in the tip window, made on first use.
void ShowTip(CMytipDlg*& tip, CButtonRect* hover, bool startTimer);
void HideTip(CMytipDlg* tip);

// The tip text painted over window (Arial 15 pixels, black, centred at the top).
void PaintTipText(CWnd* window, const char* text, int rightMargin);

}  // namespace skin
