/*
 * Puts the video view behind the IDeviceWall interface, so that the device list can reach the
 * windows without knowing the view. Most calls pass straight to the view's wall or to the given
 * window, and those taking a window accept null and then do nothing or return a fixed value.
 * RegisterViewDeviceWall makes the adapter and publishes its pointer; WithdrawViewDeviceWall takes
 * the pointer back but keeps the object.
 */
#include "devices/list/ViewDeviceWall.h"

#include <memory>

#include "wall/windows/CVideoPane.h"
#include "wall/view/CWardappView.h"

namespace {

// Owns the adapter that DeviceWall() hands out as a plain pointer; it outlives the withdrawal of
// its view.
std::unique_ptr<CViewDeviceWall> g_viewWall;
CWardappView* g_registeredView = nullptr;

}  // namespace

CVideoPane* CViewDeviceWall::AcquirePane(BOOL prompt) {
  int index = -1;
  // Batch starts never ask: they take a free window or none.
  if (!prompt) return view_.Wall().FindFreePane(index);
  return view_.Wall().AcquirePane(index);
}

CVideoPane* CViewDeviceWall::GetPane(int index) {
  if (index < 0 || index >= kWindowCount) return nullptr;
  return view_.Wall().GetPane(index);
}

int CViewDeviceWall::PanesPerPage() { return static_cast<int>(view_.Wall().GetLayout()); }

void CViewDeviceWall::DeselectAll() { view_.Wall().ClearSelection(); }

// Compares pointers only and never reads through window, so a pointer that belongs to no window of
// the wall just gives -1.
int CViewDeviceWall::PositionOf(CVideoPane* window) {
  for (int i = 0; window && i < kWindowCount; ++i) {
    if (view_.Wall().GetPane(i) == window) return i;
  }
  return -1;
}

void CViewDeviceWall::SelectPane(CVideoPane* window) {
  const int position = PositionOf(window);
  // Null ends here too, so the code below reads only a window found on the wall.
  if (position < 0) return;
  // Only windows of the page on show carry their place; bring the window's page first.
  const int perPage = PanesPerPage();
  // Position 20 with 9 windows a page lies on page 20 / 9 = 2. The check on perPage keeps the
  // division from a zero divisor.
  if (window->m_index < 0 && perPage > 0) view_.Wall().SetPage(static_cast<unsigned>(position / perPage));
  view_.Wall().SelectPaneAndRepaint(position);
}

void CViewDeviceWall::ShowPage(int page) {
  if (page < 0) return;
  // The page is on show already, so a repaint is enough.
  if (static_cast<unsigned>(page) == view_.Wall().GetPage()) {
    RepaintView();
    return;
  }
  view_.Wall().SetPage(static_cast<unsigned>(page));
}

int CViewDeviceWall::StartVideo(CVideoPane* window, _stDEVINFO* device) {
  // -1 for a missing window is not above 0, so callers read it as not started.
  return window ? window->StartVideo(device) : -1;
}

void CViewDeviceWall::StopVideo(CVideoPane* window) {
  if (window) window->StopVideo();
}

BOOL CViewDeviceWall::IsPlaying(CVideoPane* window) { return window && window->m_playing ? TRUE : FALSE; }

void CViewDeviceWall::ClearPlaying(CVideoPane* window) {
  if (window) window->m_playing = 0;
}

int CViewDeviceWall::GetState(CVideoPane* window) { return window ? static_cast<int>(window->GetState()) : 0; }

int CViewDeviceWall::GetChannel(CVideoPane* window) { return window ? window->m_channel : -1; }

void CViewDeviceWall::SetAlarming(CVideoPane* window, int alarming) {
  if (window) window->SetAlarming(alarming);
}

void CViewDeviceWall::SetCaption(CVideoPane* window, const char* text) {
  if (window) window->SetCaption(text);
}

void CViewDeviceWall::SetAccountText(CVideoPane* window, const char* text) {
  if (window) window->m_account = text;
}

void CViewDeviceWall::ClearRecordMarks(int channel) {
  // The channel indexes both mark arrays directly, so values outside 0 to 63 must stop here.
  if (channel < 0 || channel >= kWindowCount) return;
  view_.m_scheduleRecordOn[channel] = 0;
  view_.m_manualRecordOn[channel] = 0;
}

void CViewDeviceWall::RepaintView() {
  if (view_.GetSafeHwnd()) view_.Invalidate(FALSE);
}

void CViewDeviceWall::ApplyStretchSetting() { view_.ApplyStretchSetting(); }

void CViewDeviceWall::EndDrag() { view_.CancelDeviceDrag(); }

void RegisterViewDeviceWall(CWardappView* view) {
  if (!view) return;
  // Clears the published pointer before the assignment below destroys the previous adapter. On the
  // first registration the argument is null and nothing happens.
  WithdrawViewDeviceWall(g_registeredView);
  g_viewWall = std::make_unique<CViewDeviceWall>(*view);
  g_registeredView = view;
  SetDeviceWall(g_viewWall.get());
}

void WithdrawViewDeviceWall(CWardappView* view) {
  // A view that has already been replaced changes nothing here, so its late withdrawal cannot take
  // away its successor's wall.
  if (!view || view != g_registeredView) return;
  // The object stays until the next view registers: a thread that took the pointer just before
  // may still be returning through it.
  if (DeviceWall() == g_viewWall.get()) SetDeviceWall(nullptr);
  g_registeredView = nullptr;
}
