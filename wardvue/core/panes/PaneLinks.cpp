/*
 * Holds one atomic, non-owning pointer per pane and routes messages through it, so callers need no
 * pane class. Both send functions share one template that looks up the window at each call.
 */
#include "panes/PaneLinks.h"

#include <atomic>

namespace {

std::atomic<IDeviceListPaneLink*> g_deviceList{nullptr};
std::atomic<IPtzPaneLink*> g_ptz{nullptr};

template <typename Link>
LRESULT SendToPane(Link* pane, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = pane ? pane->GetPaneWindow() : nullptr;
  // SendMessageW returns after the pane has handled the message; a 0 can therefore be the pane's
  // own answer.
  return window && IsWindow(window) ? SendMessageW(window, message, wParam, lParam) : 0;
}

}  // namespace

int g_ptzPanelActive = 0;

void SetDeviceListPaneLink(IDeviceListPaneLink* pane) { g_deviceList = pane; }
void SetPtzPaneLink(IPtzPaneLink* pane) { g_ptz = pane; }
IDeviceListPaneLink* DeviceListPaneLink() { return g_deviceList; }
IPtzPaneLink* PtzPaneLink() { return g_ptz; }

LRESULT SendToDeviceListPane(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendToPane(DeviceListPaneLink(), message, wParam, lParam);
}

LRESULT SendToPtzPane(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendToPane(PtzPaneLink(), message, wParam, lParam);
}
