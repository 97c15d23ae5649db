// The text helpers and the one-field update of a record, as tables.
#include <gtest/gtest.h>

#include <string>

#include "RecordFiles.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"

namespace panelkit_test {
namespace {

// A name matches only at the start of a field, after leading spaces or tabs, and only when a comma
// ends the value. An unknown name, an empty name and an empty value give the same empty string, so
// the result does not tell them apart.
TEST(TextHelpers, GetFieldValueMatchesWholeFieldNames) {
  const struct {
    const char* field;
    const char* text;
    const char* value;
  } cases[] = {
      {"dev_alias", "m_type=1,dev_alias=cam1,m_time_plan=5,", "cam1"},
      {"dev_alias", "dev_alias=cam1", ""},  // no comma
      {"type", "m_type=1,type=2,", "2"},
      {"type", "m_type=1,", ""},           // "type" is no field of its own here
      {"m_type", "m_type=1,", "1"},
      {"m_time_plan", "m_type=0,dev_alias=x, m_time_plan=abc,", "abc"},
      {"port", "ip_domain=h,\t\t\t\tport=80,account=a,", "80"},
      {"tel", "tel=,video_para=,", ""},
      {"missing", "a=1,", ""},
      {"", "a=1,", ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(CPublicSet::GetFieldValue(c.field, c.text), c.value) << c.field << " in " << c.text;
  }
}

// Repeated spaces and missing leading zeros are accepted, but all six parts must be present and in
// range: month 13, day 32, hour 24 and second 60 each give 0.
TEST(TextHelpers, StrToTimeReadsLocalTimesAndChecksRanges) {
  const struct {
    const char* text;
    int result;
  } cases[] = {
      {"2013-05-06   07:08:09", 1}, {"2013-5-6 7:8:9", 1},   {"2013-05-06 07:08:09", 1},
      {"abc", 0},                   {"2013-5", 0},           {"2013-13-06 07:08:09", 0},
      {"2013-00-06 07:08:09", 0},   {"2013-05-32 07:08:09", 0}, {"2013-05-06 24:00:00", 0},
      {"2013-05-06 07:60:00", 0},   {"2013-05-06 07:08:60", 0}, {"2013-05-06 07:08", 0},
      {"2013-05-06 -1:08:09", 0},
  };
  for (const auto& c : cases) {
    // Starts from a known time, so that a failed parse which wrote part of its result would show.
    CTime time(1000);
    EXPECT_EQ(CPublicSet::StrToTime(c.text, time), c.result) << c.text;
    if (c.result) {
      EXPECT_EQ(time, CTime(2013, 5, 6, 7, 8, 9)) << c.text;
    } else {
      EXPECT_EQ(time, CTime(1000)) << c.text << ": out stays unchanged";
    }
  }
}

TEST(TextHelpers, UpdateOrderSortsByAliasDescending) {
  const auto order = [](std::initializer_list<const char*> aliases) {
    CStringArray values;
    // The closing comma is needed because GetFieldValue, which reads the order back below, finds
    // only terminated fields.
    for (const char* alias : aliases) values.Add(CString("dev_alias=") + alias + ",");
    CPublicSet::UpdateOrder(values);
    std::string result;
    for (int i = 0; i < values.GetSize(); ++i) result += CPublicSet::GetFieldValue("dev_alias", values[i]).Str() + " ";
    return result;
  };
  EXPECT_EQ(order({"b", "a", "c"}), "c b a ");
  // An alias that begins with the other one counts as equal to it, and equals keep their input
  // order, so this pair stays as given both ways round.
  EXPECT_EQ(order({"ab", "abc"}), "ab abc ");
  EXPECT_EQ(order({"abc", "ab"}), "abc ab ");
  EXPECT_EQ(order({"\xE9t\xE9", "z", "A"}), "z A \xE9t\xE9 ") << "bytes above 0x7F sort below ASCII";
  EXPECT_EQ(order({}), "");
}

// Comma and equals sign delimit the fields of a record, and the semicolon sets off the number in a
// key such as "door;1", so a value may hold none of them. An empty text passes, a null pointer
// does not.
TEST(TextHelpers, FieldTextRefusesSeparatorsAndControlCharacters) {
  for (const char* good : {"cam 1", "O''Neil", "record0315143012:", "C:\\Record\\x", ""}) {
    EXPECT_TRUE(CPublicSet::IsFieldText(good)) << good;
  }
  for (const char* bad : {"a,b", "a=b", "a;b", "a\tb", "a\r\nb", "\x7F"}) {
    EXPECT_FALSE(CPublicSet::IsFieldText(bad)) << bad;
  }
  EXPECT_FALSE(CPublicSet::IsFieldText(nullptr));
}

using UpdateSetValue = DataFolderTest;

TEST_F(UpdateSetValue, TableOfOneFieldUpdates) {
  const std::string tooLong(600, 'z');
  const struct {
    const char* value;
    const char* field;
    const char* newValue;
    const char* expected;  // null: refused, record unchanged
  } cases[] = {
      {"m_type=1,dev_alias=cam1,m_time_plan=5,", "dev_alias", "door",
       "m_type=1,dev_alias=door,m_time_plan=5,"},
      {"m_type=1,type=2,", "type", "7", "m_type=1,type=7,"},
      {"m_type=1,", "type", "7", "m_type=1,"},                 // no field of that name
      {"tel=,video_para=,", "tel", "5", "tel=5,video_para=,"},
      {"x=1,x=12,y=1,x=1,", "x", "9", "x=9,x=12,y=1,x=9,"},    // only whole "x=1," fields
      {"a=1, sch_alarm=0,", "sch_alarm", "1", "a=1, sch_alarm=1,"},
      {"a=", "a", "1", "a="},                                   // unterminated: unchanged
      {"a=1,", "a", tooLong.c_str(), nullptr},    // would not fit
  };
  for (const auto& c : cases) {
    CMyAdoFile store(locks_.get());
    ASSERT_EQ(store.SaveFileData("cam1", c.value), 1);
    // A result of 1 means the request was accepted, not that the text changed: an absent field and
    // an unterminated one also give 1. Only the 600-character value, which would make a record of
    // 603 characters, gives 0.
    const int result = store.UpdateSetValue("cam1", c.field, c.newValue, nullptr, 0);
    EXPECT_EQ(result, c.expected ? 1 : 0) << c.value;
    // Changing dev_alias also moves the record to the key of the new alias, so the first row is
    // read back under "door" and the others under "cam1".
    const bool rekeyed = result && std::string(c.field) == "dev_alias";
    char out[512] = {};
    ASSERT_EQ(store.GetFileData(rekeyed ? c.newValue : "cam1", out), 1) << c.value;
    EXPECT_STREQ(out, c.expected ? c.expected : c.value);
  }
}

// The refusals run before the one rename that succeeds, which thereby also shows that they left
// cam1's record in place.
TEST_F(UpdateSetValue, RenameMovesNumberedRecordsAndRefusesTakenOrBadNames) {
  const std::string path = Schedules();
  ASSERT_EQ(CPublicSet::InsertDb("cam1", "m_type=1,dev_alias=cam1, m_time_plan=x,", path.c_str()), 1);
  ASSERT_EQ(CPublicSet::InsertDb("door", "m_type=1,dev_alias=door, m_time_plan=y,", path.c_str()), 1);

  EXPECT_EQ(CPublicSet::UpdateSetValue("cam1", "dev_alias", "door", path.c_str(), 1), 0)
      << "door;1 exists already";
  EXPECT_EQ(CPublicSet::UpdateSetValue("cam1", "dev_alias", "a,b", path.c_str(), 1), 0);
  // Nineteen letters plus ";1" would make a key of 21 bytes.
  EXPECT_EQ(CPublicSet::UpdateSetValue("cam1", "dev_alias", std::string(19, 'n').c_str(),
                                       path.c_str(), 1),
            0)
      << "the new key would be longer than 19 bytes";
  // A missing record gives 0, unlike a missing field in the table above, which gives 1.
  EXPECT_EQ(CPublicSet::UpdateSetValue("nobody", "dev_alias", "x", path.c_str(), 1), 0);

  ASSERT_EQ(CPublicSet::UpdateSetValue("cam1", "dev_alias", "gate", path.c_str(), 1), 1);
  EXPECT_STREQ(CPublicSet::GetValueIndex("gate", 1, path.c_str()),
               "m_type=1,dev_alias=gate, m_time_plan=x,");
  EXPECT_EQ(CPublicSet::GetValueIndex("cam1", 1, path.c_str()), nullptr);
  // The rename replaces the key instead of adding a record, so the count is still two.
  EXPECT_EQ(CPublicSet::GetDbCount(nullptr, path.c_str()), 2);

  // Keys go through the same check as field values.
  EXPECT_EQ(CPublicSet::SaveToDb("a;b", "x=1,", Device().c_str()), 0);
  EXPECT_EQ(CPublicSet::InsertDb("a=b", "x=1,", path.c_str()), 0);
  EXPECT_EQ(CPublicSet::SaveToDb(std::string(20, 'k').c_str(), "x=1,", Device().c_str()), 0);
  // A bad key must be refused before the file is created, so that no empty file stays behind.
  EXPECT_FALSE(Exists(Device()));
}

}  // namespace
}  // namespace panelkit_test
