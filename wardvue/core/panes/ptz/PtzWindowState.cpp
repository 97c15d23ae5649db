// The wall's own forms of the window state the PTZ and video settings panes change: the
// window's auto-scan marks and the wall's motion-area switch of its channel.
#include "panes/ptz/PtzWindowLink.h"
#include "wall/windows/CVideoPane.h"
#include "wall/windows/CVideoWall.h"

bool BeginWindowAutoScan(CVideoPane* pane, unsigned tick) {
  if (!pane || !pane->m_autoScanRequest || pane->m_autoScanStart != 0) return false;
  // A tick count of 0 would read as "no scan running".
  pane->m_autoScanStart = tick ? tick : 1;
  return true;
}

void EndWindowAutoScan(CVideoPane* pane) {
  if (!pane) return;
  pane->m_autoScanStart = 0;
  pane->m_autoScanRequest = 0;
}

bool WindowMotionAreaShown(CVideoPane* pane, int* shown) {
  CVideoWall* wall = g_videoWall;
  *shown = 0;
  return pane && wall && pane->m_channel >= 0 && wall->GetShowMotionArea(pane->m_channel, *shown) != 0;
}

void ShowWindowMotionArea(CVideoPane* pane, int shown) {
  CVideoWall* wall = g_videoWall;
  if (pane && wall && pane->m_channel >= 0) wall->SetShowMotionArea(pane->m_channel, shown);
}
