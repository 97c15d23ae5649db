#pragma once
// What the video view needs of the device list's storage side: the record index's day when a
// recording ended, and one pass of the record supervisor (which does nothing until the view
// provides the supervisor's host).
#include <windows.h>

class CWardappView;

// Notes in the record index that a recording ended on the local day of `day`.
void RecordIndexAddDay(const SYSTEMTIME& day);
// One pass of the record supervisor; runs on a worker thread, the view clears its mark after.
void RunRecordSupervisorPass(CWardappView* view);
