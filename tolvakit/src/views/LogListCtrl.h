#pragma once
// A report list of log lines that colours each line by its level, kept in the low 16 bits of
// the item's data: 0 blue, 1 black, 2 magenta, 3 red.
#include "mfc/MfcWindows.h"

namespace tolvakit {

class CLogListCtrl : public CListCtrl {
 public:
  static COLORREF LevelColour(int level);

 protected:
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

}  // namespace tolvakit
