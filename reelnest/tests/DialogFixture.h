#pragma once
// The real Reelnest dialog against the fake NVR on 127.0.0.1 and the fake devices' search
// responder behind the search seam.
#include "DialogDriver.h"
#include "nvr/FakeNvr.h"
#include "scout_responder/ScoutResponder.h"

namespace reel_test {

using fakes::FakeNvr;

// The dialog against the fake NVR on 127.0.0.1 (two devices, 70 records of 31 July 2013) and
// the fake devices' search responder behind the search seam.
class ReelnestDialog : public DialogDriver {
 protected:
  void SetUp() override {
    ASSERT_TRUE(nvr.Ok());
    ASSERT_TRUE(responder.Ok());
    std::vector<RecordFileEntry> records;
    for (int i = 0; i < 70; ++i) records.push_back(nvr.MakeRecord("M:/MediaRecord/d/N" + std::to_string(i) + ".264", 1, 8));
    nvr.SetRecords(records);
    nvr.SetDevices({"127.0.0.1:9000-C1", "127.0.0.1:9000-C2"});
    OpenDialog(responder.Destination());
  }

  void LogIn() { DialogDriver::LogIn(nvr.Port(), "admin", "907135", 2); }
  void QueryDay() { DialogDriver::QueryDay(2013, 7, 31, 70); }

  FakeNvr nvr;
  fakes::ScoutResponder responder{"127.0.0.1", 0};
};

}  // namespace reel_test
