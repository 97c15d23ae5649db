// The preset cruise: devices of the list visit their set presets in turn. The list keeps
// device names; each step looks its device up again, so a device deleted meanwhile is dropped.
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/PaneLinks.h"
#include "settings/IniSettings.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"
#include "app/ClientClock.h"

#include <algorithm>

namespace {
bool IsStopSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// A copy taken under the device records' lock: the list may change or delete the record while
// the cruise waits between presets.
bool CopyDeviceNamed(const std::string& alias, _stDEVINFO& copy) {
  IDeviceListPaneLink* list = DeviceListPaneLink();
  return list && list->CopyDeviceByAlias(alias.c_str(), &copy);
}
}  // namespace

void CWardappView::AddToCruiseList(CVideoPane* pane) {
  if (!pane || !pane->m_playing) return;
  _stDEVINFO copy;
  const _stDEVINFO* device = pane->CopyDevice(copy) ? &copy : nullptr;
  if (!device) return;
  std::lock_guard<std::mutex> hold(m_cruiseLock);
  if (std::find(m_cruiseList.begin(), m_cruiseList.end(), device->alias) == m_cruiseList.end()) {
    m_cruiseList.push_back(device->alias);
    if (m_cruiseJoinEvent) SetEvent(m_cruiseJoinEvent);
  }
}

void CWardappView::RemoveFromCruiseList(CVideoPane* pane) {
  _stDEVINFO copy;
  const _stDEVINFO* device = pane && pane->CopyDevice(copy) ? &copy : nullptr;
  if (!device) return;
  std::lock_guard<std::mutex> hold(m_cruiseLock);
  m_cruiseList.remove(device->alias);
}

bool CWardappView::IsInCruiseList(CVideoPane* pane) {
  _stDEVINFO copy;
  const _stDEVINFO* device = pane && pane->CopyDevice(copy) ? &copy : nullptr;
  if (!device) return false;
  std::lock_guard<std::mutex> hold(m_cruiseLock);
  return std::find(m_cruiseList.begin(), m_cruiseList.end(), device->alias) != m_cruiseList.end();
}

bool CWardappView::StartCruiseThread() {
  if (!m_cruiseStopEvent) return false;
  if (m_cruiseThread.Running()) return !IsStopSet(m_cruiseStopEvent);
  // Set only once no cruise thread runs: one still in a preset call after its stop must not be
  // sent round again.
  ResetEvent(m_cruiseStopEvent);
  return m_cruiseThread.Start(&CWardappView::CruiseThread, this);
}

bool CWardappView::StopCruiseThread(DWORD ms) {
  SetEvent(m_cruiseStopEvent);
  // The thread waits only on the stop event between steps, so it ends at once unless a preset
  // call is under way; such a call on an unanswering camera is not waited for past the bound.
  return m_cruiseThread.Stop(ms, wvthread::WaitKind::kServingSentMessages);
}

// One span, read from the setting each time, so a changed span holds from the next step.
bool CWardappView::CruiseWait() {
  const unsigned span = g_cruiseSpan > 0 ? static_cast<unsigned>(g_cruiseSpan) : 1;
  return WaitForSingleObject(m_cruiseStopEvent, ClientSecondsMs(span)) == WAIT_OBJECT_0;
}

// An empty cruise sleeps until a device joins or the cruise stops (true: stopped).
bool CWardappView::WaitForCruiseMember() {
  if (!m_cruiseJoinEvent) return CruiseWait();
  const HANDLE events[] = {m_cruiseStopEvent, m_cruiseJoinEvent};
  return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0;
}

DWORD WINAPI CWardappView::CruiseThread(void* self) {
  static_cast<CWardappView*>(self)->RunCruise();
  return 0;
}

void CWardappView::RunCruise() {
  for (;;) {
    std::list<std::string> names;
    {
      std::lock_guard<std::mutex> hold(m_cruiseLock);
      names = m_cruiseList;
    }
    if (names.empty()) {
      if (WaitForCruiseMember()) return;
      continue;
    }
    bool visited = false;
    for (const std::string& alias : names) {
      for (int preset = 0; preset < 8; ++preset) {
        {
          std::lock_guard<std::mutex> hold(m_cruiseLock);
          if (std::find(m_cruiseList.begin(), m_cruiseList.end(), alias) == m_cruiseList.end()) break;
        }
        _stDEVINFO copy;
        const _stDEVINFO* device = CopyDeviceNamed(alias, copy) ? &copy : nullptr;
        if (!device || !device->window) {
          std::lock_guard<std::mutex> hold(m_cruiseLock);
          m_cruiseList.remove(alias);
          break;
        }
        if (!(device->presetMask & (1u << preset))) continue;
        if (device->loginHandle) CTRXM_SDKSet::PTZPreset(device->loginHandle, PTZ_PRESET_GOTO, static_cast<unsigned>(preset));
        visited = true;
        if (CruiseWait()) return;
      }
      if (WaitForSingleObject(m_cruiseStopEvent, 0) == WAIT_OBJECT_0) return;
    }
    // Devices without a set preset: the round waits as an empty list does.
    if (!visited && CruiseWait()) return;
  }
}
