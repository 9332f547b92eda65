#include "general/short_string.h"

#include <gtest/gtest.h>

namespace kestravo::general {
namespace {

TEST(ShortString, EditsStayWithinCapacity) {
  ShortString<8> s("ABCDEF");
  s.insert(3, "xyz");  // ABxyzCDEF, cut to 8
  EXPECT_EQ(s.view(), "ABxyzCDE");
  s.insert(100, "Q");  // behind the end appends, but the text is full
  EXPECT_EQ(s.view(), "ABxyzCDE");
  s.erase(7, 50);  // a count past the end deletes to the end
  EXPECT_EQ(s.view(), "ABxyzC");
  s.erase(9, 1);  // behind the end: nothing
  EXPECT_EQ(s.view(), "ABxyzC");
  s.insert(7, "12");
  EXPECT_EQ(s.view(), "ABxyzC12");
  s.assign("0123456789");
  EXPECT_EQ(s.view(), "01234567");
}

TEST(ShortString, SearchSliceAndCase) {
  ShortString<32> s("ab.@L.@L");
  EXPECT_EQ(s.find(".@L"), 3);
  EXPECT_EQ(s.find("zz"), 0);
  EXPECT_EQ(s.find("L.@L"), 5);
  EXPECT_EQ(s.find("ab.@L.@L."), 0);  // longer than the text
  EXPECT_EQ(s.find(""), 1);
  EXPECT_EQ(ShortString<32>().find(""), 1);
  EXPECT_EQ(s.slice(2, 3), "b.@");
  EXPECT_EQ(s.slice(7, 10), "@L");
  EXPECT_EQ(s.slice(20, 1), "");
  s.assign(std::string_view("a\0z\x81{", 5));
  s.upperCase();
  EXPECT_EQ(s.view(), std::string_view("A\0Z\x81{", 5));
}

// The text's key packs its bytes as wordKey does, for every length, also behind longer texts.
TEST(ShortString, KeyIsTheWordKey) {
  ShortString<32> text("LONGER THAN EIGHT BYTES");
  ShortString<4> small;
  for (const std::string_view word : {"", "A", "OR", "MOV", "\xffX", "ADDSKIP", "TCLRSKIP", "GETICALL1"}) {
    text.assign(word);
    small.assign(word);
    EXPECT_EQ(text.key(), wordKey(word)) << word;
    if (word.size() <= 4) {
      EXPECT_EQ(small.key(), wordKey(word)) << word;
    }
  }
  EXPECT_EQ(wordKey("GETICALL1"), 0u);
}

// Positions and counts outside the text are clamped to it, and results beyond the capacity
// keep their first bytes: each edge, as the edits meet it.
TEST(ShortString, EditsAtTheEdges) {
  ShortString<8> s("ABCD");
  s.insert(0, "x");  // in front of the first byte
  EXPECT_EQ(s.view(), "xABCD");
  s.insert(-5, "y");
  EXPECT_EQ(s.view(), "yxABCD");
  s.erase(0, 2);  // before the text: nothing
  EXPECT_EQ(s.view(), "yxABCD");
  s.erase(2, 0);
  EXPECT_EQ(s.view(), "yxABCD");
  s.erase(6, 1);  // the last byte
  EXPECT_EQ(s.view(), "yxABC");
  s.truncate(-1);
  EXPECT_EQ(s.view(), "");
  s.assign("ABCD");
  s.truncate(9);
  EXPECT_EQ(s.view(), "ABCD");
  s.setLength(-3);
  EXPECT_EQ(s.view(), "");
  s.setLength(20);
  EXPECT_EQ(s.length(), 8);

  struct Case {
    int p, count;
    const char* text;
    const char* result;
  } cases[] = {
      {2, 2, "xy", "AxyD"},
      {2, 1, "xyz", "AxyzCD"},
      {1, 4, "", ""},
      {5, 0, "EF", "ABCDEF"},
      {0, 1, "x", "xABCD"},
      {-2, 3, "x", "xABCD"},
      {6, 0, "x", "ABCDx"},
      {9, 2, "x", "ABCDx"},
      {2, -1, "x", "AxBCD"},
      {3, 9, "x", "ABx"},
      {2, 1, "wxyzvu", "AwxyzvuC"},
      {1, 0, "123456789", "12345678"},
      {4, 1, "1234567", "ABC12345"},
  };
  for (const Case& c : cases) {
    s.assign("ABCD");
    s.replace(c.p, c.count, c.text);
    EXPECT_EQ(s.view(), c.result) << c.p << " " << c.count << " " << c.text;
  }

  s.assign("ABCD");
  EXPECT_EQ(s.slice(0, 2), "A");  // from before the text: what of it lies within
  EXPECT_EQ(s.slice(-1, 2), "");
  EXPECT_EQ(s.slice(2, 0), "");
  EXPECT_EQ(s.slice(4, 1), "D");
  EXPECT_EQ(s.slice(5, 1), "");
  EXPECT_EQ(s.slice(1, -1), "");
  s.append("EFGHIJ");
  EXPECT_EQ(s.view(), "ABCDEFGH");
  s.append('Z');
  EXPECT_EQ(s.view(), "ABCDEFGH");
  s.append("");
  EXPECT_EQ(s.view(), "ABCDEFGH");
  EXPECT_TRUE(s.startsWith("ABC"));
  EXPECT_FALSE(s.startsWith("ABD"));
  EXPECT_TRUE(s == "ABCDEFGH");
}

}  // namespace
}  // namespace kestravo::general
