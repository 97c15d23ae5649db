#pragma once
// The pan-tilt-zoom pane of the control column: it drives the camera of one video window (the
// current window, which follows the wall's selection). Holding an arrow moves the camera until
// release; presets 0..7 are set and called and kept in the device's preset mask; the preset
// cruise is switched on and off; controls follow the series, the viewing account and the model
// code. Device calls run in order on the pane's own worker; results come back as messages.
#include <windows.h>

#include <functional>
#include <utility>

#include "controls/CRoundButton.h"
#include "mfc/MfcWindows.h"
#include "panelkit/skin/CNewDialog.h"
#include "panes/CDeviceCallQueue.h"
#include "panes/PaneLinks.h"
#include "panes/ptz/PtzWindowLink.h"

class CPtzPane : public CNewDialog, public IPtzPaneLink {
 public:
  enum { IDD = 378 };
  static constexpr int kPresetCount = 8;

  CPtzPane();
  ~CPtzPane() override;

  // Creates the pane as a hidden child of parent.
  BOOL CreatePane(CWnd* parent);

  // IPtzPaneLink
  HWND GetPaneWindow() const override { return m_hWnd; }
  void SetCurrentPane(CVideoPane* pane) override;
  void SetPresetNumber(int preset) override;
  void MoveLeft() override;
  void MoveUp() override;
  void MoveRight() override;
  void MoveDown() override;
  void StopMove() override;
  // Command 1071: starts the current window's auto-scan when it asks for one and none runs.
  void StartAutoScan();
  // The wall's selected window becomes current (the video settings pages read its records
  // again) and the controls follow what it plays now: the control view calls it whenever it
  // shows the PTZ or the video settings tab, so a window selected (or started) while the pane
  // was hidden is driven without another click on it.
  void TakeSelectedWindow();

  // Called with the new current window whenever the wall's selection changes it (the control
  // view hands it to the video settings pane).
  void OnWindowChanged(std::function<void(CVideoPane*)> handler) { m_windowChanged = std::move(handler); }
  CVideoPane* GetCurrentPane() const { return m_current; }
  int GetPresetNumber() const { return m_preset; }
  BOOL IsReversed() const { return m_reverse; }
  // The current window's access rank (10 without a window).
  int GetAccessRank() const;
  // Enables the controls for the current window (playing: 0 not playing, 1 playing).
  void UpdateButtons(short playing);
  void SetCruiseState(bool on);
  // Waits until every device call asked for so far has run and its result has been handled.
  void WaitForDeviceCalls();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnCancel() override {}
  void OnOK() override {}

  LRESULT OnButtonMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPresetStored(WPARAM wParam, LPARAM lParam);
  LRESULT OnPanelActivated(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectPane(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopCruise(WPARAM wParam, LPARAM lParam);
  void OnHome();
  void OnStopCommand();
  void OnSetPresetButton();
  void OnSetPreset();
  void OnCallPresetButton();
  void OnCallPreset();
  void OnAutoCruise();
  void OnStopCruiseButton();
  void OnPresetSpin(NMHDR* header, LRESULT* result);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpButtons();
  void Move(unsigned direction);
  // Queues a PTZ command for the current window's device (nothing without a login handle).
  void SendPtz(unsigned command, unsigned speed);
  unsigned ZoomSpeed() const;
  // The number in the preset field when it is 0..7, else -1.
  int TypedPreset() const;
  void EnableControl(int id, bool enable);
  bool CurrentFacts(PtzWindowFacts* facts) const;

  CVideoPane* m_current = nullptr;
  std::function<void(CVideoPane*)> m_windowChanged;
  BOOL m_reverse = FALSE;
  int m_preset = 0;
  CRoundButton m_buttons[8];
  CFont m_labelFont;
  CDeviceCallQueue m_calls;
  HBRUSH m_nullBrush;
};
