#pragma once
#include <string>

#include "PlaybackProtocol.h"

// What the dialog's query fields hold, turned into the query the NVR takes.
struct QueryFields {
  int deviceIndex = 0;      // the device's row from 1
  std::string deviceName;   // "<address>:<port>-C<channel>"
  int typeSelection = -1;   // the record-type box's selection, -1 for none
  int year = 0, month = 0, day = 0;
  int startHour = 0, startMinute = 0, startSecond = 0;
  int endHour = 0, endMinute = 0, endSecond = 0;
};

RecordQuery MakeRecordQuery(const QueryFields& fields);

// The record type the type box's selection stands for: 0 all, 1 other, 2 alarm, 3 normal.
int RecordTypeOfSelection(int selection);

// A recording's file name as the list shows it: the path after its last "/", or the whole path.
std::string RecordFileName(const RecordFileEntry& entry);
