#pragma once
// The device list's view of the wall: the video view's CVideoWall and its windows behind
// IDeviceWall. The view registers it when it is made and withdraws it when it goes.
#include "devices/list/DeviceWall.h"

class CWardappView;

class CViewDeviceWall : public IDeviceWall {
 public:
  explicit CViewDeviceWall(CWardappView& view) : view_(view) {}

  CVideoPane* AcquirePane(BOOL prompt) override;
  CVideoPane* GetPane(int index) override;
  int PanesPerPage() override;
  void DeselectAll() override;
  void SelectPane(CVideoPane* window) override;
  void ShowPage(int page) override;

  int StartVideo(CVideoPane* window, _stDEVINFO* device) override;
  void StopVideo(CVideoPane* window) override;
  BOOL IsPlaying(CVideoPane* window) override;
  void ClearPlaying(CVideoPane* window) override;
  int GetState(CVideoPane* window) override;
  int GetChannel(CVideoPane* window) override;
  void SetAlarming(CVideoPane* window, int alarming) override;
  void SetCaption(CVideoPane* window, const char* text) override;
  void SetAccountText(CVideoPane* window, const char* text) override;

  void ClearRecordMarks(int channel) override;
  void RepaintView() override;
  void ApplyStretchSetting() override;
  void EndDrag() override;

 private:
  // The window's place among the wall's 64; -1 when it is none of them.
  int PositionOf(CVideoPane* window);

  CWardappView& view_;
};

// Called by the view as it is made and as it goes: the list reaches the wall from then on, and
// no longer once the view is gone.
void RegisterViewDeviceWall(CWardappView* view);
void WithdrawViewDeviceWall(CWardappView* view);
