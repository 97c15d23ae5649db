/*
 * Pins down the limits of the small containers and text helpers: array growth, ring wrap-around,
 * shared text, key=value lines, Base64 and conversion to ANSI. Each test builds its own objects,
 * and most drive one object through a sequence in which later expectations rest on the state left
 * by earlier calls, so steps can't be reordered freely. Unusable input is expected to show in the
 * result, as null, -1, 0, an empty string or the caller's default.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ArrayEx.h"
#include "Base64.h"
#include "ByteRing.h"
#include "ParamList.h"
#include "RefText.h"
#include "Utf8ToAnsi.h"

using namespace tolvakit;

namespace {

// Only the addresses matter, as distinct pointers to store; the values are never read.
int slots[20];

TEST(ArrayEx, GrowsByItsStepOrAnEighthOfItsSize) {
  CArrayEx array;
  EXPECT_EQ(array.Add(&slots[0]), 0);
  EXPECT_EQ(array.GetCapacity(), 1);  // a first array is exactly as large as asked
  array.Add(&slots[1]);
  EXPECT_EQ(array.GetCapacity(), 11);  // then grows by 10

  CArrayEx eighth;
  eighth.SetSize(10, 0);
  for (int i = 0; i < 10; ++i) eighth.SetAtGrow(i, &slots[i]);
  EXPECT_EQ(eighth.Add(&slots[10]), 10);
  // An eighth of 10 would add just 1, yet the array grows by 4, so small arrays take a larger
  // step.
  EXPECT_EQ(eighth.GetCapacity(), 14);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(eighth.GetAt(i), &slots[i]);

  // Writing past the end extends the size to index + 1, here from 11 to 16, beyond the capacity of
  // 14.
  eighth.SetAtGrow(15, &slots[15]);
  EXPECT_EQ(eighth.GetSize(), 16);
  EXPECT_EQ(eighth.GetAt(15), &slots[15]);
  eighth.RemoveAll();
  EXPECT_EQ(eighth.GetSize(), 0);
  EXPECT_EQ(eighth.GetCapacity(), 0);
}

TEST(ArrayEx, RefusesIndexesOutOfRange) {
  CArrayEx array;
  EXPECT_EQ(array.GetAt(0), nullptr);  // no array yet
  array.Add(&slots[0]);
  EXPECT_EQ(array.GetAt(1), nullptr);
  EXPECT_EQ(array.GetAt(-1), nullptr);
  array.SetAtGrow(-1, &slots[1]);
  // The size needed, index + 1, would overflow 32 bits, so the call must leave the array
  // unchanged.
  array.SetAtGrow(INT32_MAX, &slots[1]);
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_EQ(array.GetAt(0), &slots[0]);
}

TEST(ByteRing, HoldsOneByteLessThanItsSizeAndWraps) {
  CByteRing ring;
  EXPECT_EQ(ring.Allocate(0), -1);
  ASSERT_EQ(ring.Allocate(8), 0);
  // Counts the byte that can't be filled: 8 are reported free, but only 7 can be written. One
  // stays unused so that equal offsets mean empty, not full.
  EXPECT_EQ(ring.FreeSpace(), 8u);
  uint32_t done = 99;
  // Writes are all or nothing: one byte too many stores none and resets the count from 99 to 0.
  EXPECT_EQ(ring.Write("abcdefgh", 8, &done), -1);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(ring.Write("abcdefg", 7, &done), 0);
  EXPECT_EQ(done, 7u);
  EXPECT_EQ(ring.Used(), 7u);
  EXPECT_EQ(ring.Write("z", 1, &done), -1);

  char out[8] = {};
  EXPECT_EQ(ring.Read(out, 8, &done), -1);
  EXPECT_EQ(ring.Read(out, 7, &done), 0);
  EXPECT_STREQ(out, "abcdefg");
  EXPECT_EQ(ring.WriteOffset(), 7u);
  EXPECT_EQ(ring.ReadOffset(), 7u);

  EXPECT_EQ(ring.Write("xyz", 3, &done), 0);  // one byte at the end, two at the start
  // The offset wraps at the size: (7 + 3) % 8 = 2.
  EXPECT_EQ(ring.WriteOffset(), 2u);
  EXPECT_EQ(ring.Used(), 3u);
  EXPECT_EQ(ring.FreeSpace(), 5u);
  char back[4] = {};
  EXPECT_EQ(ring.Read(back, 3, &done), 0);
  EXPECT_STREQ(back, "xyz");
  ring.Free();
  EXPECT_EQ(ring.FreeSpace(), 0u);
  EXPECT_EQ(ring.Write("a", 1, &done), -1);
}

TEST(RefText, CopiesShareUntilOneChanges) {
  CRefText first("GET_PARAMETER rtsp://cam/live");
  CRefText second(first);
  CRefText third;
  third = second;
  EXPECT_EQ(first.ShareCount(), 3);
  EXPECT_EQ(first.Text(), third.Text());  // one block, no copy

  // Changing a shared text first gives it a block of its own, so the other two keep the old words
  // and their count falls to 2.
  EXPECT_EQ(second.Replace("GET", "SET"), 1);
  EXPECT_STREQ(second.Text(), "SET_PARAMETER rtsp://cam/live");
  EXPECT_STREQ(first.Text(), "GET_PARAMETER rtsp://cam/live");
  EXPECT_STREQ(third.Text(), "GET_PARAMETER rtsp://cam/live");
  EXPECT_EQ(first.ShareCount(), 2);
  EXPECT_EQ(second.ShareCount(), 1);

  // Self-assignment must neither release the block nor change its count.
  third = third;
  EXPECT_EQ(first.ShareCount(), 2);
  third = "x";
  EXPECT_EQ(first.ShareCount(), 1);
}

TEST(RefText, ReplaceGrowsTheBlockAndIgnoresEmptyPatterns) {
  CRefText text("a-b-c");
  const int32_t capacity = text.Capacity();
  EXPECT_EQ(text.Replace("-", "<long separator>"), 2);
  EXPECT_STREQ(text.Text(), "a<long separator>b<long separator>c");
  EXPECT_GT(text.Capacity(), capacity);
  EXPECT_EQ(text.Replace("<long separator>", "/"), 2);
  EXPECT_STREQ(text.Text(), "a/b/c");
  EXPECT_EQ(text.Replace("", "x"), 0);
  // Replacing a pattern with itself reports 0, although two matches exist.
  EXPECT_EQ(text.Replace("/", "/"), 0);
  EXPECT_EQ(text.Replace("q", "r"), 0);
  EXPECT_STREQ(text.Text(), "a/b/c");
  CRefText empty;
  EXPECT_EQ(empty.Replace("a", "b"), 0);
  EXPECT_EQ(empty.Length(), 0);
}

TEST(RefText, ConcatFormatAndCharAt) {
  CRefText joined = CRefText::Concat(CRefText("cmd="), CRefText("query"));
  EXPECT_STREQ(joined.Text(), "cmd=query");
  EXPECT_EQ(joined.Length(), 9);
  EXPECT_EQ(joined.CharAt(0), 'c');
  EXPECT_EQ(joined.CharAt(8), 'y');
  EXPECT_EQ(joined.CharAt(9), '\0');
  EXPECT_EQ(joined.CharAt(-1), '\0');
  joined.Format("CSeq: %d", 42);
  EXPECT_STREQ(joined.Text(), "CSeq: 42");
  joined.Format("%s", "");
  EXPECT_EQ(joined.Length(), 0);
  CRefText kept("kept");
  static char emptyFormat[1] = "";
  kept.Format(emptyFormat);  // an empty format leaves the text
  EXPECT_STREQ(kept.Text(), "kept");
  // Empty text holds no shared block, hence a count of 0.
  CRefText fromEmpty("");
  EXPECT_EQ(fromEmpty.ShareCount(), 0);
}

TEST(ParamList, TakesWholeLinesWithAnEqualsSign) {
  CParamList list;
  EXPECT_EQ(list.Parse(nullptr), -1);
  EXPECT_EQ(list.Parse(""), -1);
  ASSERT_EQ(list.Parse("bright=40\r\nName=cam=1\r\nno pair here\r\ncontrast=\r\nlast=unended"), 0);
  // Five lines yield three pairs: the one without an equals sign and the last, which has no line
  // end, are dropped. The first equals sign splits, so later ones stay in the value.
  ASSERT_EQ(list.GetCount(), 3);
  std::string key, value;
  EXPECT_EQ(list.GetAt(1, &key, &value), 0);
  EXPECT_EQ(key, "Name");
  EXPECT_EQ(value, "cam=1");
  EXPECT_EQ(list.GetAt(3, &key, &value), -1);
  EXPECT_EQ(list.GetAt(-1, &key, &value), -1);

  EXPECT_EQ(list.GetText("NAME", "none"), "cam=1");
  // A key present with an empty value returns that, not the default.
  EXPECT_EQ(list.GetText("contrast", "none"), "");
  EXPECT_EQ(list.GetText("last", "none"), "none");
  EXPECT_EQ(list.GetInt("BRIGHT", 7), 40);
  EXPECT_EQ(list.GetInt("missing", 7), 7);
  EXPECT_EQ(list.GetInt("missing", -3), -3);
  EXPECT_EQ(list.GetInt("name", 7), 0);  // not a number
}

TEST(DecodeBase64, DecodesWhatTheAlphabetAllows) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  // Missing padding and white space are accepted, and decoding ends at the first equals sign. A
  // foreign character before that empties the whole result.
  const Case cases[] = {
      {"Q2FtZXJh", "Camera"},     {"Q2FtZXI=", "Camer"},   {"Q2FtZQ==", "Came"},      {"Q2FtZXI", "Camer"},
      {"Q2\r\nFt Z\tXJh", "Camera"}, {"Q2Ft*XJh", ""},       {"", ""},                  {"Q2FtZXJh=junk*", "Camera"},
      {"AP8A", std::string("\0\xff\0", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
  EXPECT_EQ(DecodeBase64(nullptr), "");
}

TEST(Utf8ToAnsi, ConvertsWhatFitsWithRoomToSpare) {
  char out[16];
  std::memset(out, 'z', sizeof out);
  EXPECT_NE(Utf8ToAnsi("Caf\xC3\xA9", out, 8), 0);  // 5 bytes with the NUL, fewer than 8 - 2
  // Expects an ANSI code page that has this letter at 0xE9, such as Windows-1252.
  EXPECT_STREQ(out, "Caf\xE9");
  std::memset(out, 'z', sizeof out);
  // Five bytes are not fewer than 7 - 2, so it refuses and clears exactly the seven bytes it was
  // given.
  EXPECT_EQ(Utf8ToAnsi("Caf\xC3\xA9", out, 7), 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], '\0');
  EXPECT_EQ(out[7], 'z');
  EXPECT_EQ(Utf8ToAnsi(nullptr, out, 8), 0);
  EXPECT_EQ(Utf8ToAnsi("x", out, 0), 0);
}

}  // namespace
