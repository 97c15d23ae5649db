#pragma once
// The device table's rows without the grid: what the operator ticked and typed for each device
// a search found, the checks before anything is stored, and storing the rows that pass.
#include <vector>

#include "mfc/core/CString.h"

struct _stDEVINFO;
class DeviceListReceiver;

namespace catalogue {

// One found-device row as the grid shows it (columns 2 to 8).
struct FoundRow {
  bool ticked = false;
  CString id;
  CString name;
  CString address;
  CString port;
  CString account;
  CString password;
  CString series;  // "B", "C", "L", "M", "N", "Q" or "H/M"
};

// A message the check shows: its key and the text under it (the row list, or empty).
struct RowMessage {
  const char* key = nullptr;
  CString rows;
};

struct RowCheck {
  bool passed = false;
  // On failure the one message that decides; on success the reports of rows left out.
  std::vector<RowMessage> messages;
  // Per row: present in device.db already (by name or by address), so the save leaves it.
  std::vector<bool> present;
};

// The series letter a row stands for (its series text's first character), 0 for none.
char RowSeries(const FoundRow& row);

// Checks the ticked rows; with useFirstRow every ticked row takes row 0's account and password.
// Rows whose name or address device.db holds already pass, reported and marked present.
RowCheck CheckRows(const std::vector<FoundRow>& rows, bool useFirstRow);

enum class RowSave { kLeft, kSaved, kPresent, kNotStored };

// Stores each ticked row that check did not mark present as a new device record and hands the
// device to receiver (null: nobody keeps it). One result per row.
std::vector<RowSave> SaveRows(const std::vector<FoundRow>& rows, bool useFirstRow, const RowCheck& check,
                              DeviceListReceiver* receiver);

// The list of rows under a message: "No.%d(%s); " entries, a line break before the 1st, 4th
// and 7th, at most eight, then a line break and "#0156" when more rows fell into it.
CString RowList(const std::vector<int>& numbers, const std::vector<CString>& texts);

}  // namespace catalogue
