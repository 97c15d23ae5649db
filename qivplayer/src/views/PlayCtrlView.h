#pragma once
// The record player's control bar under the wall: play/pause, stop, previous, next, the five
// layouts, play all, stop all, slower and faster, the progress slider, and the time, speed and
// file labels. It keeps no playback state: every button asks the wall, and the wall sets the
// bar, the labels and the Play button's look through the members below.
#include "controls/SkinButton.h"
#include "controls/SkinSlider.h"
#include "mfc/MfcWindows.h"

class CQivPlayerView;

class CPlayCtrlView : public CFormView {
  DECLARE_DYNCREATE(CPlayCtrlView)

 public:
  enum Look { kPlayLook = 1, kPauseLook = 2 };
  // Timer that hides the speed label 2 s after the last speed change.
  static constexpr UINT_PTR kRateTimer = 1;
  static constexpr UINT kRateShownMs = 2000;

  CPlayCtrlView();

  // --- What the wall calls -------------------------------------------------------------------
  void SetPlayButtonLook(int look);
  int GetPlayButtonLook() const { return m_look; }
  void ShowRateText(const char* text);
  void SetTimeText(const char* text);
  void SetProgress(int position);
  // Shows the file's folder and name ("A1\M1.asf" of "D:\r\A1\M1.asf"); "" clears the label.
  void SetFileLabel(const char* path);
  // Hides or shows what the full-screen bar leaves out.
  void ShowControls(BOOL show);

  void LayoutControls();

  CSkinButton m_play, m_stop, m_previous, m_next;
  CSkinButton m_layout4, m_layout9, m_layout16, m_layout36, m_layout64;
  CSkinButton m_playAll, m_stopAll, m_slower, m_faster;
  CSkinSlider m_progress;
  CToolTipCtrl m_tips;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPlay();
  void OnStop();
  void OnPrevious();
  void OnNext();
  void OnLayout(UINT id);
  void OnPlayAll();
  void OnStopAll();
  void OnSlower();
  void OnFaster();
  void OnProgressClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CQivPlayerView* Wall() const;
  void RestartRateTimer();

  int m_look = kPlayLook;
};
