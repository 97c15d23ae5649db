#pragma once
// The record supervisor's view of the wall: window copies, the view's record flags, the
// storage settings and the messages back to the view.
#include "devices/storage/CRecordSupervisor.h"

class CWardappView;

class CViewSupervisorHost : public IRecordSupervisorHost {
 public:
  explicit CViewSupervisorHost(CWardappView& view) : view_(view) {}

  bool GetWindow(int index, SupervisedWindow& window) override;
  bool ModuleRecordingStopped(std::uint32_t loginHandle) override;
  bool ScheduleRecordOn(int channel) override;
  bool ManualRecordOn(int channel) override;
  int SecondOfDay() override;
  CString StorageFolder() override;
  CString ProgramFolder() override;
  bool LoopRecording() override;
  void CheckStorage(CString& path, double& freeMB) override;
  void PostScheduleRecord(void* pane, int secondsLeft) override;
  void PostStopRecord(void* pane) override;

 private:
  CWardappView& view_;
};
