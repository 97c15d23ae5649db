#pragma once
// What the PTZ pane needs to know of the wall's video windows and of the video view's preset
// cruise. The video wall fills these hooks when it starts (SetPtzWallHooks); until then the
// pane sees no window and sends nothing. Tests install hooks of their own.
#include <windows.h>

#include "DeviceModule.h"
#include "mfc/core/CString.h"
#include "panes/ptz/CModelCode.h"

class CVideoPane;

// A window as the PTZ pane reads it, taken on the UI thread.
struct PtzWindowFacts {
  char series = 0;            // the device's series letter; 0 without a device
  CString account;            // the viewing account name of the window's login
  bool rightsGranted = false; // Q series: the device granted rights to this login
  bool holdsDevice = false;   // the window has a channel (a device is assigned)
  bool playing = false;
  LoginHandle handle = 0;     // the login handle of the window's device record; 0 for none
  CModelCode model;
  CString alias;              // the device's name
};

// What the wall's windows keep for the PTZ and video settings panes, read and written on the UI
// thread; the wall's own forms of these serve unless a test installs others.
bool BeginWindowAutoScan(CVideoPane* pane, unsigned tick);
void EndWindowAutoScan(CVideoPane* pane);
bool WindowMotionAreaShown(CVideoPane* pane, int* shown);
void ShowWindowMotionArea(CVideoPane* pane, int shown);

struct PtzWallHooks {
  // Fills facts for the window; false when it cannot (no such window).
  bool (*describe)(CVideoPane* pane, PtzWindowFacts* facts) = nullptr;
  // The wall's selected window, or null.
  CVideoPane* (*selectedPane)() = nullptr;
  // The video view's preset cruise list.
  void (*addToCruise)(CVideoPane* pane) = nullptr;
  void (*removeFromCruise)(CVideoPane* pane) = nullptr;
  bool (*isInCruise)(CVideoPane* pane) = nullptr;
  // The window's auto-scan: begin stores the start tick when the window asks for a scan and
  // none runs (false otherwise); end clears the start and the request.
  bool (*beginAutoScan)(CVideoPane* pane, unsigned tick) = &BeginWindowAutoScan;
  void (*endAutoScan)(CVideoPane* pane) = &EndWindowAutoScan;
  // The wall's switch that draws the motion areas of the window's channel.
  bool (*motionAreaShown)(CVideoPane* pane, int* shown) = &WindowMotionAreaShown;
  void (*showMotionArea)(CVideoPane* pane, int shown) = &ShowWindowMotionArea;
};

void SetPtzWallHooks(const PtzWallHooks& hooks);
const PtzWallHooks& PtzWall();
// The facts of a window through the hooks; false (facts left empty) without hooks or window.
bool DescribePtzWindow(CVideoPane* pane, PtzWindowFacts* facts);
