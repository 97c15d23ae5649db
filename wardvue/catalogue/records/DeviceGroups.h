#pragma once
// Device groups without windows: a device's group text holds group names, each followed by
// ':'; membership is by whole names. The minutes per group of the group cycle are the pair
// "groupSpanTime" of the settings record "1".
#include <vector>

#include "mfc/core/CString.h"

namespace catalogue {

// A device's group text holds at most this many characters (the record in memory keeps 80).
constexpr int kMaxGroupText = 79;

// The names of a group text, split at ':' up to the first empty name.
std::vector<CString> GroupNames(const char* groups);
bool IsInGroup(const char* groups, const char* group);
// Appends group and ':' unless the text holds it already. False, groups untouched, when the
// text would grow past kMaxGroupText.
bool AddToGroup(CString& groups, const char* group);
// Removes the whole name with its ':' (other names that end or begin like it stay).
void RemoveFromGroup(CString& groups, const char* group);
// A group name: the characters of a device name, no ':' (the separator), 1 to 79 bytes.
bool IsValidGroupName(const char* group);

// Minutes typed for the group cycle: a whole number of 1 or more (blanks around allowed).
bool ParseGroupMinutes(const char* typed, int& minutes);
// Stores minutes as "groupSpanTime" of the settings record "1" of device_param.db, adding the
// pair when the record lacks it. False when the record is missing or the store refused.
bool StoreGroupMinutes(int minutes);
// The stored value of "groupSpanTime" (empty when the record or the pair is missing).
CString StoredGroupMinutes();

}  // namespace catalogue
