/*
 * Reads, checks and rewrites the one account record through CPublicSet. ReadRecord is the single
 * parser, and Exists, Check and SetPassword all rely on it, so a record it cannot split counts as
 * no account. Check accepts both stored forms and passes a matching older one to SetPassword,
 * which writes the salted form. ChangePassword is Check followed by SetPassword. No account data
 * is kept in memory between calls; each call reads the file again.
 */
#include "account/COperatorAccount.h"

#include <cstring>

#include "account/CMd5Digest.h"
#include "account/PasswordHash.h"
#include "panelkit/records/CPublicSet.h"

namespace {

const char kRecordKey[] = "userpassword";
const char kNameField[] = "user_name=";
const char kPasswordField[] = ",passw=";
constexpr size_t kRecordBuffer = 1024;

// The closing comma is required: ReadRecord takes it as the end of the stored password and refuses
// a value without it.
std::string RecordValue(const std::string& name, const std::string& stored) {
  return kNameField + name + kPasswordField + stored + ",";
}

}  // namespace

COperatorAccount::COperatorAccount(const char* recordPath, const char* legacyWord)
    : m_recordPath(recordPath), m_legacyWord(legacyWord ? legacyWord : "") {}

bool COperatorAccount::IsAcceptableName(const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  if (length == 0 || length > kMaxNameLength) return false;
  // Separators must be kept out here, because a comma or equals sign in a name could form a field
  // marker inside the record.
  return CPublicSet::IsFieldText(name);  // no ",", "=", ";" or control character
}

// The value is split at the fixed field markers rather than searched for a field, so a name can
// never be taken for the password part or the other way round.
bool COperatorAccount::ReadRecord(std::string* name, std::string* stored) const {
  char buffer[kRecordBuffer] = {};
  if (!CPublicSet::GetDataFromKey(kRecordKey, buffer, m_recordPath)) return false;
  const std::string value(buffer);
  // sizeof counts the terminating zero, hence the - 1 wherever a marker's length is used.
  if (value.compare(0, sizeof kNameField - 1, kNameField) != 0) return false;
  const size_t nameStart = sizeof kNameField - 1;
  const size_t marker = value.find(kPasswordField, nameStart);
  if (marker == std::string::npos) return false;
  const size_t storedStart = marker + sizeof kPasswordField - 1;
  const size_t storedEnd = value.find(',', storedStart);
  if (storedEnd == std::string::npos) return false;
  *name = value.substr(nameStart, marker - nameStart);
  *stored = value.substr(storedStart, storedEnd - storedStart);
  // A record with either part blank is treated as holding no account.
  return !name->empty() && !stored->empty();
}

bool COperatorAccount::Exists() const {
  std::string name, stored;
  return ReadRecord(&name, &stored);
}

COperatorAccount::Result COperatorAccount::Check(const char* name, const char* password) const {
  std::string storedName, stored;
  // A missing record, another name and a wrong password give the same result, so the caller cannot
  // tell which it was.
  if (!ReadRecord(&storedName, &stored) || storedName != name) return kWrongCredentials;
  if (password_hash::IsSaltedForm(stored)) {
    return password_hash::Matches(password, stored) ? kOk : kWrongCredentials;
  }
  const std::string digest(static_cast<const char*>(CMd5Digest::HexDigest(password, m_legacyWord)));
  if (!password_hash::ConstantTimeEqual(digest, stored)) return kWrongCredentials;
  // This const method can write the record file. It runs only after the digest has matched, since
  // the plain password is needed to make the salted form.
  SetPassword(name, password);
  return kOk;
}

COperatorAccount::Result COperatorAccount::SetPassword(const char* name, const char* password) const {
  if (!IsAcceptableName(name)) return kBadName;
  const std::string stored = password_hash::Make(password);
  if (stored.empty()) return kStoreFailed;
  const std::string value = RecordValue(name, stored);
  if (!CPublicSet::SaveToDb(kRecordKey, value.c_str(), m_recordPath)) return kStoreFailed;
  // Success is reported only if the record reads back as the exact value written, so a cut or
  // altered write shows up as kStoreFailed.
  std::string readName, readStored;
  if (!ReadRecord(&readName, &readStored) || RecordValue(readName, readStored) != value) return kStoreFailed;
  return kOk;
}

COperatorAccount::Result COperatorAccount::ChangePassword(const char* name, const char* oldPassword,
                                                          const char* newPassword) const {
  // If the record was in the older form, this check already rewrites it with the old password
  // before the new one is stored.
  const Result check = Check(name, oldPassword);
  if (check != kOk) return check;
  return SetPassword(name, newPassword);
}
