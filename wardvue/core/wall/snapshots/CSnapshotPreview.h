#pragma once
// The snapshot dialog's preview area: the chosen snapshot drawn stretched over the whole area,
// black while none is chosen or the file does not decode. It draws on its own thread's paint,
// so no other thread touches the control.
#include "mfc/MfcWindows.h"
#include "panes/CPicture.h"

class CSnapshotPreview : public CWnd {
 public:
  // Loads the file (none for an empty path) and repaints.
  void Show(const CString& path);
  bool ShowsPicture() const { return !m_picture.IsEmpty(); }

  DECLARE_MESSAGE_MAP()

 private:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);

  CPicture m_picture;
};
