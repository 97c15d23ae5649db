// The operator's account record: the salted form it is written in, the older digest form it is
// still read in (and rewritten from), the names it refuses, and the wait after failed attempts.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "account/CMd5Digest.h"
#include "account/COperatorAccount.h"
#include "account/PasswordHash.h"
#include "RecordFolder.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

using password_hash::ToHex;

// Checks the derivation alone against fixed results, at 1 and at 80000 iterations, so a mistake
// shared by Make and Matches cannot hide here.
TEST(PasswordHashTest, Pbkdf2MatchesPublishedVectors) {
  // RFC 7914, section 11.
  struct Case {
    const char* password;
    const char* salt;
    unsigned iterations;
    const char* hex;
  } cases[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
  };
  for (const Case& c : cases) {
    // The string gives the salt's bytes without the terminating zero, which would change the
    // result.
    const std::string salt = c.salt;
    std::vector<unsigned char> out;
    // 64 bytes are two SHA-256 outputs of 32, so the second output block is checked as well as the
    // first.
    ASSERT_TRUE(password_hash::Pbkdf2Sha256(c.password, {salt.begin(), salt.end()}, c.iterations, 64, &out));
    EXPECT_EQ(ToHex(out), c.hex) << c.password;
  }
}

TEST(PasswordHashTest, MadeFormsAreSaltedAndOnlyTheirPasswordMatches) {
  const std::string first = password_hash::Make("s3cret pass");
  const std::string second = password_hash::Make("s3cret pass");
  // The prefix has 21 characters, the salt 32 hex digits for 16 bytes, then come a dollar sign and
  // 64 hex digits for a 32-byte hash: 21 + 32 + 1 + 64 = 118.
  ASSERT_EQ(first.size(), std::string("pbkdf2-sha256$100000$").size() + 32 + 1 + 64) << first;
  // A search with rfind from position 0 can match only at the start, so this is a prefix test; the
  // account tests use it the same way.
  EXPECT_EQ(first.rfind("pbkdf2-sha256$100000$", 0), 0u);
  EXPECT_NE(first, second) << "each store takes a fresh salt";
  EXPECT_TRUE(password_hash::Matches("s3cret pass", first));
  EXPECT_TRUE(password_hash::Matches("s3cret pass", second));
  // Differs from the real password only in the case of its last letter.
  EXPECT_FALSE(password_hash::Matches("s3cret pasS", first));
  EXPECT_FALSE(password_hash::Matches("", first));
}

TEST(PasswordHashTest, MalformedStoredFormsNeverMatch) {
  // Built from a real hash of "pw" so that only the damage makes them fail.
  std::vector<unsigned char> hash;
  // Two iterations and a four-byte salt are enough here, since Matches takes both from the stored
  // form.
  ASSERT_TRUE(password_hash::Pbkdf2Sha256("pw", {1, 2, 3, 4}, 2, 32, &hash));
  const std::string good = "pbkdf2-sha256$2$01020304$" + ToHex(hash);
  // The undamaged form must match first, or the refusals below would prove nothing.
  ASSERT_TRUE(password_hash::Matches("pw", good));
  // In order: an iteration count of zero, a huge one and a negative one, an odd number of salt
  // digits, a hash one byte short, extra characters at the end, an empty salt, no hash at all, and
  // another algorithm name.
  const std::string damaged[] = {
      "pbkdf2-sha256$0$01020304$" + ToHex(hash),
      "pbkdf2-sha256$999999999$01020304$" + ToHex(hash),
      "pbkdf2-sha256$-2$01020304$" + ToHex(hash),
      "pbkdf2-sha256$2$0102030$" + ToHex(hash),
      "pbkdf2-sha256$2$01020304$" + ToHex(hash).substr(2),
      "pbkdf2-sha256$2$01020304$" + ToHex(hash) + "zz",
      "pbkdf2-sha256$2$$" + ToHex(hash),
      "pbkdf2-sha256$2$01020304",
      "pbkdf2-sha1$2$01020304$" + ToHex(hash),
  };
  for (const std::string& stored : damaged) EXPECT_FALSE(password_hash::Matches("pw", stored)) << stored;
}

// A record in the older form can be checked only by computing the same digest again, so a change
// in these values would shut out operators who still have one.
TEST(LegacyDigestTest, IsMd5WithTheWordInItsPadding) {
  // Without a word the padding is MD5's own, so the transform is checked against RFC 1321.
  EXPECT_STREQ(CMd5Digest::HexDigest("", ""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_STREQ(CMd5Digest::HexDigest("abc", ""), "900150983cd24fb0d6963f7d28e17f72");
  // Eighty characters exceed one 64-byte block, so the state carried from block to block is
  // checked too.
  EXPECT_STREQ(CMd5Digest::HexDigest("12345678901234567890123456789012345678901234567890123456789012345678901234567890", ""),
               "57edf4a22be3c955ac49da2e2107b67a");
  // With the word: values of an independent implementation; 50 and 70 bytes take the padding
  // into a second block and start from the middle of the table.
  struct Case {
    std::string text;
    const char* word;
    const char* hex;
  } cases[] = {
      {"secret1", "quorbelliant", "9c0a296ef081bef2e0a80659b3075f4e"},
      {std::string(50, 'x'), "quorbelliant", "62f012671b55a645d4ab5ffc25db1973"},
      {std::string(70, 'y'), "quorbelliant", "4839b812723588daf7355cfdc5dccdd9"},
      {"secret1", "otherwordxyz", "93a6a52e29a10f4dcfc89081d8ea8558"},
  };
  // The first and last cases share their text and differ only in the word, so the digest has to
  // depend on it.
  for (const Case& c : cases) EXPECT_STREQ(CMd5Digest::HexDigest(c.text.c_str(), c.word), c.hex) << c.text.size();
}

// The tests share nothing but the record file's layout: googletest builds a new fixture for each
// one, and Account() returns a new object on each call, so what one check leaves for the next has
// to be in the record.
class AccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without its folder.
    ASSERT_TRUE(records_.Made());
    path_ = records_.Folder() + "\\Msg_db\\device_param.db";
  }

  // A record that cannot be read comes back as an empty string, which the test of refused names
  // relies on.
  std::string Record() {
    char value[1024] = {};
    return CPublicSet::GetDataFromKey("userpassword", value, path_.c_str()) ? value : "";
  }
  void StoreRecord(const std::string& value) {
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(CPublicSet::SaveToDb("userpassword", value.c_str(), path_.c_str()), 1);
  }
  // The default word is the one the stored digests in these tests were made with; another word
  // stands for a station with a different LegacyWord.
  COperatorAccount Account(const char* word = "quorbelliant") { return COperatorAccount(path_.c_str(), word); }

  RecordFolder records_;
  std::string path_;
};

// With no record there is no built-in account: neither an empty password nor the name used as the
// password gets in.
TEST_F(AccountTest, NoAccountLetsNobodyIn) {
  EXPECT_FALSE(Account().Exists());
  EXPECT_EQ(Account().Check("admin", ""), COperatorAccount::kWrongCredentials);
  EXPECT_EQ(Account().Check("admin", "admin"), COperatorAccount::kWrongCredentials);
}

TEST_F(AccountTest, StoredAccountKeepsNoPasswordAndChecksNameExactly) {
  ASSERT_EQ(Account().SetPassword("Operator", "Night shift 7"), COperatorAccount::kOk);
  const std::string record = Record();
  EXPECT_EQ(record.rfind("user_name=Operator,passw=pbkdf2-sha256$100000$", 0), 0u) << record;
  // The comma ends the last field too; a record without it is refused, as
  // DamagedRecordsLetNobodyIn shows.
  EXPECT_EQ(record.back(), ',');
  // Part of the password is enough to search for, since its text must not appear in the record in
  // any form.
  EXPECT_EQ(record.find("Night"), std::string::npos);
  EXPECT_TRUE(Account().Exists());

  // Apart from the first, each row changes one thing: the case of the name, a trailing blank, the
  // case of the password, or a part left empty.
  struct Case {
    const char* name;
    const char* password;
    COperatorAccount::Result want;
  } cases[] = {
      {"Operator", "Night shift 7", COperatorAccount::kOk},
      {"operator", "Night shift 7", COperatorAccount::kWrongCredentials},
      {"Operator ", "Night shift 7", COperatorAccount::kWrongCredentials},
      {"Operator", "night shift 7", COperatorAccount::kWrongCredentials},
      {"Operator", "", COperatorAccount::kWrongCredentials},
      {"", "Night shift 7", COperatorAccount::kWrongCredentials},
  };
  for (const Case& c : cases) EXPECT_EQ(Account().Check(c.name, c.password), c.want) << c.name << "/" << c.password;
}

TEST_F(AccountTest, NamesThatCouldBreakTheRecordAreRefused) {
  // Commas and equals signs are the record's own separators: a name such as "a,b" would end its
  // field early. The last name is one character over the limit of 32.
  const std::string names[] = {"", "a,b", "a=b", "a;b", "tab\there", std::string(33, 'n')};
  for (const std::string& name : names) {
    EXPECT_EQ(Account().SetPassword(name.c_str(), "pw"), COperatorAccount::kBadName) << name;
  }
  // A refusal has to come before anything is written.
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(Account().SetPassword(std::string(32, 'n').c_str(), "pw"), COperatorAccount::kOk);
}

TEST_F(AccountTest, OlderDigestIsAcceptedOnceAndRewrittenSalted) {
  // This is the digest of "secret1" with the default word, the first worded case in
  // LegacyDigestTest.
  StoreRecord("user_name=op,passw=9c0a296ef081bef2e0a80659b3075f4e,");
  EXPECT_EQ(Account().Check("op", "secret2"), COperatorAccount::kWrongCredentials);
  // The right password with another word gives another digest, so it fails like a wrong password.
  EXPECT_EQ(Account("otherwordxyz").Check("op", "secret1"), COperatorAccount::kWrongCredentials);
  EXPECT_EQ(Record(), "user_name=op,passw=9c0a296ef081bef2e0a80659b3075f4e,") << "a failed login changes nothing";

  // Only this successful check has the password in hand to build the salted form, and it replaces
  // the record.
  EXPECT_EQ(Account().Check("op", "secret1"), COperatorAccount::kOk);
  EXPECT_EQ(Record().rfind("user_name=op,passw=pbkdf2-sha256$", 0), 0u) << Record();
  // The digest is gone by now, so these two checks run against the salted form.
  EXPECT_EQ(Account().Check("op", "secret1"), COperatorAccount::kOk);
  EXPECT_EQ(Account().Check("op", "secret2"), COperatorAccount::kWrongCredentials);
}

// A change has three outcomes here: a wrong old password, a failed write and a success. The first
// two must leave the record exactly as it was.
TEST_F(AccountTest, ChangeChecksTheOldPasswordAndReportsAFailedStore) {
  ASSERT_EQ(Account().SetPassword("op", "first"), COperatorAccount::kOk);
  const std::string before = Record();
  EXPECT_EQ(Account().ChangePassword("op", "wrong", "second"), COperatorAccount::kWrongCredentials);
  EXPECT_EQ(Record(), before);

  // The store writes a fresh file beside the record file first; a folder in its place makes
  // the write fail (a read-only attribute does not stop a process running as root).
  const std::string blocker = path_ + ".new";
  ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
  EXPECT_EQ(Account().ChangePassword("op", "first", "second"), COperatorAccount::kStoreFailed);
  // The folder has to go before the last change, which would otherwise fail in the same way.
  ASSERT_TRUE(RemoveDirectoryA(blocker.c_str()));
  EXPECT_EQ(Record(), before);
  // After a failed store the old password must still work, or the operator would be locked out.
  EXPECT_EQ(Account().Check("op", "first"), COperatorAccount::kOk);

  EXPECT_EQ(Account().ChangePassword("op", "first", "second"), COperatorAccount::kOk);
  EXPECT_EQ(Account().Check("op", "second"), COperatorAccount::kOk);
  EXPECT_EQ(Account().Check("op", "first"), COperatorAccount::kWrongCredentials);
}

TEST_F(AccountTest, DamagedRecordsLetNobodyIn) {
  // In order: no password field, the fields in reverse order, an empty name, an empty password,
  // and no closing comma. The order of the fields is therefore part of the format.
  const std::string records[] = {
      "user_name=op,",
      "passw=9c0a296ef081bef2e0a80659b3075f4e,user_name=op,",
      "user_name=,passw=9c0a296ef081bef2e0a80659b3075f4e,",
      "user_name=op,passw=,",
      "user_name=op,passw=9c0a296ef081bef2e0a80659b3075f4e",
  };
  for (const std::string& record : records) {
    StoreRecord(record);
    // "secret1" is the password behind this digest, so where the digest is present the refusal
    // comes from the damage and not from a wrong password.
    EXPECT_EQ(Account().Check("op", "secret1"), COperatorAccount::kWrongCredentials) << record;
  }
}

}  // namespace
