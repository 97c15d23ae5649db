/*
 * Edits the group text of a device, a run of names each ended by ':', and keeps the minutes of the
 * group cycle in a settings record. Membership, adding and removing all rest on GroupNames, so
 * they agree on where a name begins and ends. They change just the text they are given; saving it
 * is up to the caller. StoreGroupMinutes reads, decides and writes within one ChangeRecordFile
 * call.
 */
#include "records/DeviceGroups.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "panelkit/records/CItemData.h"
#include "panelkit/records/RecordFileChange.h"
#include "records/CatalogueChecks.h"
#include "settings/SystemSettings.h"

namespace catalogue {

namespace {

constexpr const char* kSettingsKey = "1";
constexpr const char* kMinutesField = "groupSpanTime";

bool HasField(const char* value, const char* field) {
  const std::string text = value;
  const std::string pair = std::string(field) + "=";
  // A hit counts when it opens the text or follows a comma, blanks aside. The search goes on after
  // a miss, since the first hit may be the tail of a longer field name.
  for (size_t at = text.find(pair); at != std::string::npos; at = text.find(pair, at + 1)) {
    size_t before = at;
    while (before > 0 && text[before - 1] == ' ') --before;
    if (before == 0 || text[before - 1] == ',') return true;
  }
  return false;
}

}  // namespace

std::vector<CString> GroupNames(const char* groups) {
  std::vector<CString> names;
  std::string current;
  for (const char* p = groups ? groups : ""; *p; ++p) {
    if (*p != ':') {
      current += *p;
      continue;
    }
    // "a:b::c:" gives a and b, as the empty name ends the list. A last name without its ':' is
    // dropped too, so "a:b" gives just a.
    if (current.empty()) break;
    names.emplace_back(current.c_str());
    current.clear();
  }
  return names;
}

bool IsInGroup(const char* groups, const char* group) {
  if (!group || !*group) return false;
  for (const CString& name : GroupNames(groups))
    if (name == group) return true;
  return false;
}

bool AddToGroup(CString& groups, const char* group) {
  if (IsInGroup(groups, group)) return true;
  // The name must not contain ':', or it would read back as two groups. The limit counts the
  // separator: a text of 75 characters has room for a name of 3, as 75 + 3 + 1 = 79.
  const CString grown = groups + group + ":";
  if (grown.GetLength() > kMaxGroupText) return false;
  groups = grown;
  return true;
}

void RemoveFromGroup(CString& groups, const char* group) {
  CString kept;
  // Rebuilding from whole names means that removing "yard" from "yard:backyard:" leaves
  // "backyard:". Repeated entries of the name all go.
  for (const CString& name : GroupNames(groups))
    if (name != group) kept += name + ":";
  groups = kept;
}

bool IsValidGroupName(const char* group) {
  if (!group || !*group || std::strlen(group) > static_cast<size_t>(kMaxGroupText)) return false;
  // This is looser than a device name: blanks and dots may stand at either end and reserved
  // Windows names pass, while ':' is refused as one of the excluded characters.
  for (const char* p = group; *p; ++p)
    if (!IsDeviceNameCharacter(static_cast<unsigned char>(*p))) return false;
  return true;
}

bool ParseGroupMinutes(const char* typed, int& minutes) {
  std::string text = typed ? typed : "";
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Nine digits at most keep std::atoi within int range. " 015 " gives 15, and minutes stays
  // untouched on false.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int value = std::atoi(text.c_str());
  if (value < 1) return false;
  minutes = value;
  return true;
}

bool StoreGroupMinutes(int minutes) {
  const CString path = DeviceParamPath();
  CString number;
  number.Format("%d", minutes);
  return panelkit::ChangeRecordFile(
             path, nullptr,
             [&](CMyAdoFile& store) {
               char value[CItemData::kValueSize + 1] = {};
               if (!store.GetFileData(kSettingsKey, value)) return 0;
               // An empty field value would look the same as a missing field through
               // GetFieldValue, so HasField decides between updating the pair and appending it.
               if (HasField(value, kMinutesField))
                 return store.UpdateSetValue(kSettingsKey, kMinutesField, number, path, 0);
               CString grown(value);
               // The separator is added just where it is lacking: with 5 minutes, "a=1" grows to
               // "a=1,groupSpanTime=5,".
               if (!grown.IsEmpty() && grown[grown.GetLength() - 1] != ',') grown += ",";
               grown += CString(kMinutesField) + "=" + number + ",";
               return store.SaveFileData(kSettingsKey, grown);
             },
             panelkit::WriteBack::kWhenChangedAndSucceeded) != 0;
}

CString StoredGroupMinutes() {
  char value[CItemData::kValueSize + 1] = {};
  if (!CPublicSet::GetDataFromKey(kSettingsKey, value, DeviceParamPath())) return CString();
  return CPublicSet::GetFieldValue(kMinutesField, value);
}

}  // namespace catalogue
