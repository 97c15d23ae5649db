#pragma once
// Checks of what the operator types into the catalogue's dialogs, before anything is stored.
#include <string>

#include "mfc/core/CString.h"

namespace catalogue {

// Device names are record keys ("<name>;<n>" must fit the store's 19 bytes) and folder names.
constexpr int kMaxDeviceNameBytes = 12;
// Named schedules ("record" or "alarm" and "%m%d%H%M%S") and the names typed for them.
constexpr int kMaxScheduleNameBytes = 16;
// The address field of a device record holds at most 47 bytes.
constexpr int kMaxAddressBytes = 47;
// Account and password fields take at most 29 characters.
constexpr int kMaxCredentialChars = 29;

// 1 to 12 bytes; no ", = ;", no "\ / : * ? \" < > |", no control character; no blank or dot
// at either end; not a reserved device name of Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
bool IsValidDeviceName(const char* name);
// A byte a device name may hold anywhere (blanks and dots only inside).
bool IsDeviceNameCharacter(unsigned char c);
// The same characters as a device name, 1 to 16 bytes.
bool IsValidScheduleName(const char* name);
// True when text can be one field value of a record: no ',', '=', ';' or control character.
bool IsRecordText(const char* text);

// The address forms the general page accepts. Four numbers 0-255 become the dotted address
// without leading zeros; a host name of at least three labels of letters, digits and '-'
// stays as typed. False, normalised untouched, for anything else or more than 47 bytes.
bool NormaliseAddress(const char* typed, CString& normalised);

// A port typed as digits: 1 to 65535. False for anything else.
bool ParsePort(const char* typed, unsigned& port);

// Byte-exact comparison of names regardless of letter case (names are folder names).
bool SameNameIgnoringCase(const char* a, const char* b);
// The name in upper case, so that names SameNameIgnoringCase holds equal fold alike: a key for
// sets of names.
std::wstring FoldedName(const char* name);

}  // namespace catalogue
