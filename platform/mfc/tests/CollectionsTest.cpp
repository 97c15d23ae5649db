/*
 * Exercises the string array and the string-to-object map: insertion at the front, middle and end,
 * removal of a range, index checks, ordered iteration and removal while iterating.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CStringArray.h"

namespace {

class Item : public CObject {
 public:
  explicit Item(int v) : value(v) {}
  int value;
};

TEST(CStringArray, InsertAndRemove) {
  CStringArray array;
  array.Add("b");
  array.InsertAt(0, "a");
  // An index equal to the size appends; inserting "c" there next moves "d" to 3.
  array.InsertAt(2, "d");
  array.InsertAt(2, "c");
  CStringArray front;
  front.Add("x");
  front.Add("y");
  array.InsertAt(0, &front);
  ASSERT_EQ(array.GetSize(), 6);
  const char* expected[] = {"x", "y", "a", "b", "c", "d"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(array[i], expected[i]);
  // Takes out "y" and "a", leaving x, b, c, d, so index 4 is now past the end.
  array.RemoveAt(1, 2);
  EXPECT_STREQ(array[1], "b");
  EXPECT_THROW(array.GetAt(4), std::out_of_range);
  EXPECT_THROW(array.InsertAt(9, "z"), std::out_of_range);
}

TEST(CMapStringToOb, IteratesInKeyOrderAndAllowsRemovingTheCurrentEntry) {
  std::vector<std::unique_ptr<Item>> items;
  CMapStringToOb map;
  for (const char* key : {"c", "a", "b", "d"}) {
    // The vector owns the items and the map gets raw pointers; each value is its key's character
    // code.
    items.push_back(std::make_unique<Item>(key[0]));
    map.SetAt(key, items.back().get());
  }
  map.SetAt("b", items[0].get());  // replaces
  EXPECT_EQ(map.GetCount(), 4);

  CString seen;
  for (POSITION at = map.GetStartPosition(); at;) {
    CString key;
    CObject* value = nullptr;
    map.GetNextAssoc(at, key, value);
    seen += key;
    if (key == "b") {
      EXPECT_EQ(static_cast<Item*>(value)->value, 'c');
      // The position already stands on the entry after b, so removing b does not disturb the loop.
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  EXPECT_STREQ(seen, "abcd");
  CObject* found = nullptr;
  EXPECT_FALSE(map.Lookup("b", found));
  EXPECT_TRUE(map.Lookup("d", found));
  EXPECT_EQ(found, items[3].get());
  EXPECT_EQ(map.GetCount(), 3);
}

}  // namespace
