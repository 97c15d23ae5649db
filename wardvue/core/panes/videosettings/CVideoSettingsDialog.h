#pragma once
// The video settings pane of the control column: a tab control whose pages follow the series of
// the current window's device, over the device's picture and encoder records. The records are
// read again whenever the current window changes, and pages send only to the login the records
// came from, so one device's settings never reach another. Device calls run in order on the
// pane's own worker; loaded records come back as a message.
#include <windows.h>

#include <memory>

#include "mfc/MfcWindows.h"
#include "panelkit/records/VideoConfigRecords.h"
#include "panelkit/skin/CNewDialog.h"
#include "panes/CDeviceCallQueue.h"
#include "panes/ptz/PtzWindowLink.h"

class CPtzPane;
class CVideoSettingsPage;

class CVideoSettingsDialog : public CNewDialog {
 public:
  enum { IDD = 393 };
  enum Page { kColourPage, kEncodePage, kDisplayPage, kOsdPage, kQPage, kBPage, kPageCount };

  CVideoSettingsDialog();
  ~CVideoSettingsDialog() override;

  // The PTZ pane gives the current window; set before the pane is created.
  void SetPtzPane(CPtzPane* pane) { m_ptzPane = pane; }
  BOOL CreatePane(CWnd* parent);

  // Makes the window current, reads its records again and rebuilds the tabs.
  void SetCurrentWindow(CVideoPane* pane);
  CVideoPane* GetCurrentWindow() const { return m_current; }
  // Rebuilds the tab set for the current window's series (records are not read again).
  void Refresh();
  void ShowPagesForSeries(char series);
  // Page 397 stores its display word for the current device (Save, and closing when modal).
  void SaveDisplayWord();

  // What the pages work on.
  tagCFG_VIDEO_ATTR_S& Video() { return m_video; }
  tagCFG_ENC_ATTR_S& Encoder() { return m_encoder; }
  bool CurrentFacts(PtzWindowFacts* facts) const { return DescribePtzWindow(m_current, facts); }
  char CurrentSeries() const { return m_series; }
  // Sends the records to the device they were read from (nothing when none was).
  void SendVideo(int colour, int image);
  void SendEncoder();

  int GetTabCount() const;
  int GetCurrentTab() const;
  void SelectTab(int index);
  // The page shown now (null when the slot has none).
  CVideoSettingsPage* GetShownPage() const;
  CVideoSettingsPage* GetPage(Page page) const { return m_pages[page].get(); }
  // Waits until every device call asked for so far has run and its result has been handled.
  void WaitForDeviceCalls();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override {}
  void OnOK() override {}
  void OnSave();
  void OnReload();
  void OnTabChange(NMHDR* header, LRESULT* result);
  LRESULT OnRecordsLoaded(WPARAM wParam, LPARAM lParam);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadRecords();
  CVideoSettingsPage* EnsurePage(Page page);
  void ShowSlot(int slot);

  CPtzPane* m_ptzPane = nullptr;
  CVideoPane* m_current = nullptr;
  char m_series = 0;
  char m_tabSeries = 0;  // the series whose tab set stands
  int m_tab = 0;
  int m_firstSlot = 0;
  int m_slotCount = 0;
  tagCFG_VIDEO_ATTR_S m_video{};
  tagCFG_ENC_ATTR_S m_encoder{};
  LoginHandle m_loadedHandle = 0;  // the login the records came from
  CVideoPane* m_loadedFor = nullptr;
  CTabCtrl m_tabs;
  std::unique_ptr<CVideoSettingsPage> m_pages[kPageCount];
  CDeviceCallQueue m_calls;
  HBRUSH m_nullBrush;
};

// A page of the pane: a plain child dialog of the tab control with a show step.
class CVideoSettingsPage : public CDialog {
 public:
  CVideoSettingsPage(UINT templateId, CVideoSettingsDialog* pane) : CDialog(templateId), m_pane(pane) {}
  // Shows the records (and the device's choices) in the controls.
  virtual void ShowValues() = 0;
  // Which window the page last showed.
  CVideoPane* ShownFor() const { return m_shownFor; }

 protected:
  void OnCancel() override {}
  void OnOK() override {}
  // Translates the page's texts whenever the page is shown.
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
  CVideoSettingsDialog* m_pane;
  CVideoPane* m_shownFor = nullptr;
};
