/*
 * Declares a CWnd-derived wrapper whose values live in the trackbar window, not in members.
 * Default construction makes no window, so Create comes before the rest.
 */
#pragma once
// A trackbar (slider) control.
#include <windows.h>
#include <commctrl.h>

#include "mfc/window/CWnd.h"

class WVMFC_API CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  CSliderCtrl() = default;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // redraw defaults to FALSE, so a caller changing a visible slider passes TRUE to have it
  // repainted.
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE);
  void SetRangeMax(int maximum, BOOL redraw = FALSE);
  void GetRange(int& minimum, int& maximum) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int position);
  int GetPos() const;
  void SetTicFreq(int frequency);
  int SetPageSize(int size);
  int GetPageSize() const;
  int SetLineSize(int size);
  int GetLineSize() const;
  void ClearTics(BOOL redraw = FALSE);
  void GetChannelRect(LPRECT rect) const;
  void GetThumbRect(LPRECT rect) const;
};
