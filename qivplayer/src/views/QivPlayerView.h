#pragma once
// The wall of play panes: the large black area of the main frame, a form on the empty template
// 101 (which accepts files dropped from the shell). The operations the control bar and the
// title call are here; the panes, playback and the record list's files come with playback.
#include "mfc/MfcWindows.h"

class CQivPlayerView : public CFormView {
  DECLARE_DYNCREATE(CQivPlayerView)

 public:
  CQivPlayerView();

  int GetPaneCount() const { return m_paneCount; }

  // --- What the control bar, the title and the frame call ------------------------------------
  void SetLayout(int count);
  // 0 nothing to play, 1 now paused, 2 now playing.
  int PlayOrPause();
  void StopSelected();
  void PlayPrevious();
  void PlayNext();
  // Position in parts per ten thousand of the length; 1 when the selected pane has a file.
  int SeekSelected(double permyriad);
  void PlayAll();
  void StopAll();
  void SlowerSelected();
  void FasterSelected();
  // Hides every pane's video and empties its cell.
  void HideAllPanes();

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int m_paneCount = 4;
};
