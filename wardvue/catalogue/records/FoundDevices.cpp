/*
 * Checks the ticked rows of a table of found devices and stores the acceptable ones as new device
 * records. CheckRows puts rows into lists by problem: an error blocks the save and is reported one
 * kind at a time, while a device already stored is just marked present. SaveRows relies on that
 * RowCheck, so it must get the same rows and useFirstRow, unchanged since the check. Both take a
 * row's texts from TextsOf and its series from RowSeries.
 */
#include "records/FoundDevices.h"

#include <cstring>
#include <set>
#include <string>

#include "CatalogueText.h"
#include "devices/list/CDeviceRecords.h"
#include "panelkit/records/CPublicSet.h"
#include "panes/DeviceListReceiver.h"
#include "records/CatalogueChecks.h"
#include "records/DeviceRecord.h"

namespace catalogue {

namespace {

constexpr const char* kSeriesLetters = "BCHLMNQ";
constexpr size_t kMaxListedRows = 8;

// The texts a ticked row is stored with: its own, or row 0's account and password.
struct RowTexts {
  CString name, address, account, password;
};

RowTexts TextsOf(const std::vector<FoundRow>& rows, size_t i, bool useFirstRow) {
  const FoundRow& row = rows[i];
  // Row 0 supplies the credentials whether or not it is ticked itself. Name and address stay the
  // row's own.
  const FoundRow& credentials = useFirstRow ? rows[0] : row;
  return {row.name, row.address, credentials.account, credentials.password};
}

std::string Upper(const CString& text) {
  std::string upper(text);
  // Only a to z are changed, and other bytes stay as they are. The result serves to find equal
  // names among the ticked rows.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

// Every address that a device record holds, exactly as stored.
std::set<std::string> StoredAddresses() {
  std::set<std::string> addresses;
  CStringArray values;
  CPublicSet::GetAllValue(&values, DeviceDbPath(), nullptr);
  for (int i = 0; i < values.GetSize(); ++i)
    addresses.insert(std::string(CPublicSet::GetFieldValue("ip_domain", values[i])));
  return addresses;
}

// The rows that fell into one message.
struct ListedRows {
  // The key is kept as a pointer, not copied, so it must outlive the message made from it, as a
  // string literal does.
  explicit ListedRows(const char* k) : key(k) {}
  const char* key;
  std::vector<int> numbers;
  std::vector<CString> texts;
  void Add(size_t row, const CString& text) {
    // Rows are counted from 0 in the code and from 1 in the messages.
    numbers.push_back(static_cast<int>(row) + 1);
    texts.push_back(text);
  }
  bool Empty() const { return numbers.empty(); }
  RowMessage Message() const { return {key, RowList(numbers, texts)}; }
};

}  // namespace

char RowSeries(const FoundRow& row) {
  const char letter = row.series.IsEmpty() ? 0 : row.series[0];
  // The letter is tested first because strchr would find the terminator for 0. The match is
  // case-sensitive, so a series starting with 'h' gives 0.
  return letter && std::strchr(kSeriesLetters, letter) ? letter : 0;
}

CString RowList(const std::vector<int>& numbers, const std::vector<CString>& texts) {
  CString list;
  for (size_t i = 0; i < numbers.size() && i < kMaxListedRows; ++i) {
    // Three entries share a line. Ten rows give lines of 3, 3 and 2, and then the closing text
    // "#0156" for those left out. The texts must be at least as many as the numbers.
    if (i % 3 == 0) list += "\r\n";
    list += FormatText("#0155", numbers[i]) + "(" + texts[i] + "); ";
  }
  if (numbers.size() > kMaxListedRows) list += "\r\n" + Text("#0156");
  return list;
}

RowCheck CheckRows(const std::vector<FoundRow>& rows, bool useFirstRow) {
  RowCheck check;
  check.present.assign(rows.size(), false);
  ListedRows missing{"#0159"}, tooLong{"#0160"}, badName{kBadDeviceName}, notStorable{kTextNotStorable},
      sameName{"#0161"}, sameAddress{"#0162"}, namePresent{"#0164"}, addressPresent{"#0165"};
  std::set<std::string> names, addresses;
  std::set<std::string> stored;
  bool storedRead = false, ticked = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].ticked) continue;
    ticked = true;
    const RowTexts t = TextsOf(rows, i, useFirstRow);
    const char series = RowSeries(rows[i]);
    unsigned port = 0;
    const bool needsCredentials = series == 'H';
    // The tests run from here in a fixed order, and the first that fails ends the row, so a row
    // stands in at most one of the blocking lists.
    if (t.name.IsEmpty() || !series || !ParsePort(rows[i].port, port) ||
        (needsCredentials && (t.account.IsEmpty() || t.password.IsEmpty()))) {
      // One such row switches the text for the whole list, including rows of other series already
      // in it.
      if (needsCredentials) missing.key = "#0158";
      missing.Add(i, t.name);
      continue;
    }
    if (t.name.GetLength() > kMaxDeviceNameBytes || t.account.GetLength() > kMaxCredentialChars ||
        t.password.GetLength() > kMaxCredentialChars) {
      tooLong.Add(i, t.name);
      continue;
    }
    if (!IsValidDeviceName(t.name)) {
      badName.Add(i, t.name);
      continue;
    }
    if (!IsRecordText(t.account) || !IsRecordText(t.password)) {
      notStorable.Add(i, t.name);
      continue;
    }
    // The first of two equal names passes and the later row is the one reported. Rows refused
    // above never enter the set, so they cause no clash here.
    if (!names.insert(Upper(t.name)).second) {
      sameName.Add(i, t.name);
      continue;
    }
    if (!addresses.insert(std::string(t.address)).second) {
      sameAddress.Add(i, t.address);
      continue;
    }
    // A stored name or address does not end the row's checks, so one row can appear in both lists.
    if (!FindDeviceNameIgnoringCase(t.name).IsEmpty()) {
      namePresent.Add(i, t.name);
      check.present[i] = true;
    }
    // The stored addresses are read once, and not at all when no row gets this far.
    if (!storedRead) {
      stored = StoredAddresses();
      storedRead = true;
    }
    if (stored.count(std::string(t.address))) {
      addressPresent.Add(i, t.address);
      check.present[i] = true;
    }
  }
  // The order of this list is the order of importance: the first kind of error found is the only
  // one reported, and the return comes before passed is set.
  for (const ListedRows* list : {&missing, &tooLong, &badName, &notStorable, &sameName, &sameAddress}) {
    if (!list->Empty()) {
      check.messages.push_back(list->Message());
      return check;
    }
  }
  // With nothing ticked the lists above are all empty, so this case has to be caught separately.
  if (!ticked) {
    check.messages.push_back({"#0163", CString()});
    return check;
  }
  for (const ListedRows* list : {&namePresent, &addressPresent})
    if (!list->Empty()) check.messages.push_back(list->Message());
  check.passed = true;
  return check;
}

std::vector<RowSave> SaveRows(const std::vector<FoundRow>& rows, bool useFirstRow, const RowCheck& check,
                              DeviceListReceiver* receiver) {
  std::vector<RowSave> results(rows.size(), RowSave::kLeft);
  // After a failed check each row is reported as kLeft and nothing is stored.
  if (!check.passed) return results;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].ticked) continue;
    // Rows beyond the end of present count as not present, so a shorter check does not cause a
    // read out of range.
    if (i < check.present.size() && check.present[i]) {
      results[i] = RowSave::kPresent;
      continue;
    }
    const RowTexts t = TextsOf(rows, i, useFirstRow);
    DeviceGeneral device;
    device.name = t.name;
    device.series = RowSeries(rows[i]);
    device.address = t.address;
    // The result can be ignored because CheckRows parsed the same text already.
    ParsePort(rows[i].port, device.port);
    device.account = t.account;
    device.password = t.password;
    const CString value = TableDeviceValue(device);
    // StoreNewDevice never replaces a record, so a device added under this name since the check
    // ends up as kNotStored.
    if (!StoreNewDevice(value, t.name)) {
      results[i] = RowSave::kNotStored;
      continue;
    }
    results[i] = RowSave::kSaved;
    // The list entry is built from the same text that was stored. It passes to the receiver when
    // there is one and is otherwise deleted here. The row stays kSaved even when no entry could be
    // built.
    _stDEVINFO* record = CDeviceRecords::BuildRecord(value);
    if (record && receiver)
      receiver->AppendDevice(record);
    else if (record)
      CDeviceRecords::DeleteRecord(record);
  }
  return results;
}

}  // namespace catalogue
