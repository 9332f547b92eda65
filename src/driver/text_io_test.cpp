/*
 * Checks the line reader and the output buffer against in-memory streams. The reader cases go
 * through readAll, which drains a whole input into a list of lines to compare with the expected
 * ones; the output case compares the stream's final text.
 */
#include "driver/text_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestravo {
namespace {

std::vector<std::string> readAll(const std::string& input, int capacity = 255) {
  std::istringstream in(input);
  auto reader = std::make_unique<LineReader>(in);
  std::vector<std::string> lines;
  std::string buf(static_cast<size_t>(capacity), '\0');
  while (!reader->atEnd()) {
    // The returned count alone bounds the line, so a NUL inside it survives and bytes left in buf
    // from a longer line are not picked up.
    const int n = reader->readLine(buf.data(), capacity);
    lines.emplace_back(buf.data(), static_cast<size_t>(n));
  }
  return lines;
}

TEST(LineReader, LineEndsAndInputEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(readAll(""), V{});
  EXPECT_EQ(readAll("A\r\nB\r\n"), (V{"A", "B"}));
  EXPECT_EQ(readAll("A\rB\nC"), (V{"A", "B", "C"}));
  EXPECT_EQ(readAll("A\n\r\nB"), (V{"A", "", "B"}));
  EXPECT_EQ(readAll("\r\n\r\n"), (V{"", ""}));
  // The literal is split because a hex escape takes in every hex digit behind it, and B is one.
  EXPECT_EQ(readAll("A\r\n\x1a"
                    "B\r\n"),
            (V{"A"}));
  EXPECT_EQ(readAll("AB\x1a"
                    "CD\r\nEF"),
            (V{"AB"}));
  EXPECT_EQ(readAll("\x1a"), V{});
  EXPECT_EQ(readAll(std::string("N\0L\x80\xff\r\n", 7)), (V{std::string("N\0L\x80\xff", 5)}));
}

TEST(LineReader, LongLineKeepsItsStartAndSkipsTheRest) {
  const std::string longLine(200000, 'x');
  const auto lines = readAll(longLine + "\r\nNEXT", 255);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "NEXT");
}

TEST(LineReader, CrLfSplitAcrossBlocks) {
  // The CR is the last byte of the first 64 KiB block, its LF the first of the next.
  std::string input(65535, 'y');
  input += "\r\nZ";
  // Capacity 10 cuts the first line short, so its CR LF must be found while skipping; an LF taken
  // as a second line end would give three lines.
  const auto lines = readAll(input, 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Z");
}

TEST(OutputBuffer, WritesEverythingInOrder) {
  std::ostringstream out;
  auto buf = std::make_unique<OutputBuffer>(out);
  std::string big(100000, 'q');
  buf->writeLine("first");
  buf->write(big);
  buf->put('!');
  buf->writeNumber(-42);
  ASSERT_TRUE(buf->flush());
  EXPECT_EQ(out.str(), "first\r\n" + big + "!-42");
}

}  // namespace
}  // namespace kestravo
