#pragma once
// The deletes of the device catalogue, each one change of the record files: the schedule file
// and the device file are changed together (the schedule file written first and put back when
// the device file cannot be written), so a failed delete leaves both files as they were.
#include "mfc/core/CString.h"

// The language key of what a refused delete reports: "The record could not be stored; nothing
// was changed."
constexpr char kDeleteRefusedKey[] = "#0392";

// Removes every schedule record of the device and its device record, then empties the
// device's own schedule tables. False, nothing removed, when a file could not be written.
bool DeleteDeviceRecords(const char* name);

// Empties the schedule file and the device file, then every schedule table. False, nothing
// removed, when a file could not be written.
bool DeleteAllDeviceRecords();

// Removes a named schedule's records of the kind (0 record, 1 alarm): every record of the name
// but those of the other kind, as a schedule save replaces them; then empties its table of the
// kind. False, nothing removed, when the file could not be written.
bool RemoveNamedSchedule(const char* name, int kind);
