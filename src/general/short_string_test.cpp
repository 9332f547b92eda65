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

}  // namespace
}  // namespace kestravo::general
