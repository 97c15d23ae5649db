#pragma once
// The "name=value," texts of the record values.
#include <string>
#include <string_view>

namespace panelkit {

// Position of the first field named field at or after from: the name stands at the start of the
// text or after a ',' (blanks and tabs may stand between), and is followed by '='. npos if none.
size_t FindField(std::string_view text, std::string_view field, size_t from = 0);

// The text between the first "field=" and the next ','; false when either is missing.
bool FieldValue(std::string_view text, std::string_view field, std::string* value);

// True when text may stand as one field value or record name: no ',', '=', ';' and no control
// character.
bool IsFieldText(const char* text);

// Key of the n-th record of a name: "name;n" for n > 0, else the name itself.
std::string NumberedKey(const char* name, int n);

// The number n of a key "name;n" (digits only, 1 or more); 0 when the key has no such form.
int KeyNumber(std::string_view key, std::string_view name);

}  // namespace panelkit
