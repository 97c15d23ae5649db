/*
 * Builds the table of plain function pointers through which the PTZ pane queries the wall and
 * edits the cruise list. Each function reads g_videoWall when called, so the table stays usable
 * when the wall is replaced or gone. Pane pointers passed in are first compared with the wall's
 * own windows.
 */
#include "wall/view/ViewPtzHooks.h"

#include "panelkit/records/StDevInfo.h"
#include "wall/windows/CVideoPane.h"
#include "wall/windows/CVideoWall.h"
#include "wall/view/CWardappView.h"

namespace {

// The pane only when it is one of the living wall's windows: the pane hands in what it was
// given earlier, which may belong to a wall that has gone since.
CVideoPane* WallWindow(CVideoPane* pane) {
  CVideoWall* wall = g_videoWall;
  if (!wall || !pane) return nullptr;
  for (int i = 0; i < CVideoWall::kPaneCount; ++i) {
    if (wall->GetPane(i) == pane) return pane;
  }
  return nullptr;
}

CWardappView* WallView() {
  CVideoWall* wall = g_videoWall;
  return wall ? wall->View() : nullptr;
}

// Fills the facts for a window of the current wall. Without a device it still returns true, but
// series, account, handle and alias keep what the caller put there; false means nothing was
// written.
bool Describe(CVideoPane* pane, PtzWindowFacts* facts) {
  if (!facts || !WallWindow(pane)) return false;
  facts->holdsDevice = pane->m_channel >= 0;
  facts->playing = pane->m_playing != 0;
  facts->rightsGranted = pane->m_rightsGranted != 0;
  facts->model = pane->GetModel();
  _stDEVINFO device;
  if (pane->CopyDevice(device)) {
    facts->series = device.seriesLetter;
    facts->account = device.account;
    facts->handle = device.loginHandle;
    facts->alias = device.alias;
  }
  return true;
}

CVideoPane* Selected() {
  CVideoWall* wall = g_videoWall;
  return wall ? wall->GetSelectedPane() : nullptr;
}

void AddToCruise(CVideoPane* pane) {
  if (CWardappView* view = WallView()) {
    if (WallWindow(pane)) view->AddToCruiseList(pane);
  }
}

void RemoveFromCruise(CVideoPane* pane) {
  if (CWardappView* view = WallView()) {
    if (WallWindow(pane)) view->RemoveFromCruiseList(pane);
  }
}

// False covers three cases: no view, a pane outside the wall, and a pane not in the list.
bool IsInCruise(CVideoPane* pane) {
  CWardappView* view = WallView();
  return view && WallWindow(pane) && view->IsInCruiseList(pane);
}

}  // namespace

PtzWallHooks ViewPtzHooks() {
  PtzWallHooks hooks;
  hooks.describe = &Describe;
  hooks.selectedPane = &Selected;
  hooks.addToCruise = &AddToCruise;
  hooks.removeFromCruise = &RemoveFromCruise;
  hooks.isInCruise = &IsInCruise;
  return hooks;
}
