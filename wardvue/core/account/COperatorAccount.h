#pragma once
// The station's one operator account, kept as record "userpassword" of the settings record file:
// "user_name=<name>,passw=<stored password>,". The login, lock and change-password dialogs all
// go through this class; the password itself is never stored, shown or logged.
#include <string>

#include "mfc/core/CString.h"

class COperatorAccount {
 public:
  enum Result {
    kOk,
    kWrongCredentials,  // unknown name, wrong password, or no account
    kBadName,           // empty, too long, or holding ',', '=' or ';'
    kStoreFailed,       // the record could not be written or did not read back
  };

  static constexpr int kMaxNameLength = 32;

  // recordPath: the settings record file; legacyWord: the word of the older digest form.
  COperatorAccount(const char* recordPath, const char* legacyWord);

  static bool IsAcceptableName(const char* name);

  // True when the record holds an account (in either form).
  bool Exists() const;

  // Name compared exactly; a record in the older form that matches is rewritten in the salted
  // form (a failed rewrite still lets the operator in: the old record stays as it was).
  Result Check(const char* name, const char* password) const;

  // Stores a new account or password and reads the record back.
  Result SetPassword(const char* name, const char* password) const;

  // Checks the old password first; kWrongCredentials leaves the record untouched.
  Result ChangePassword(const char* name, const char* oldPassword, const char* newPassword) const;

 private:
  bool ReadRecord(std::string* name, std::string* stored) const;

  CString m_recordPath;
  CString m_legacyWord;
};
