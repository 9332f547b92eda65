#include "io/text_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestravo {
namespace {

std::vector<std::string> readAll(const std::string& input, int capacity = 255) {
  MemorySource in(input);
  auto reader = std::make_unique<LineReader>(in);
  std::vector<std::string> lines;
  std::string buf(static_cast<size_t>(capacity + LineReader::kSlack), '\0');
  while (!reader->atEnd()) {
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
  const auto lines = readAll(input, 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Z");
}

// Line lengths 0 to 70 with every kind of end, over many block boundaries, against a plain
// byte-by-byte split; the bytes behind capacity + kSlack are never written.
TEST(LineReader, AgreesWithAPlainSplitAtEveryLengthAndBoundary) {
  std::string input;
  const char* const ends[] = {"\r\n", "\r", "\n"};
  for (int k = 0; input.size() < 3 * 65536; ++k) {
    for (int b = 0; b < k % 71; ++b) input += static_cast<char>('!' + (k + b) % 90);
    input += ends[k % 3];
  }
  std::vector<std::string> expected;
  for (size_t i = 0, start = 0; i <= input.size(); ++i) {
    if (i == input.size()) {
      if (i > start) expected.push_back(input.substr(start));
      break;
    }
    if (input[i] != '\r' && input[i] != '\n') continue;
    expected.push_back(input.substr(start, i - start));
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
    start = i + 1;
  }
  for (const int capacity : {255, 7}) {
    MemorySource in(input);
    auto reader = std::make_unique<LineReader>(in);
    std::string buf(static_cast<size_t>(capacity + LineReader::kSlack) + 8, '#');
    size_t n = 0;
    while (!reader->atEnd()) {
      const int kept = reader->readLine(buf.data(), capacity);
      ASSERT_LT(n, expected.size());
      EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(kept)),
                expected[n].substr(0, static_cast<size_t>(capacity)));
      ++n;
    }
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(buf.substr(buf.size() - 8), "########");
  }
}

TEST(OutputBuffer, WritesEverythingInOrder) {
  std::ostringstream out;
  StreamSink sink(out);
  auto buf = std::make_unique<OutputBuffer>(&sink);
  std::string big(100000, 'q');
  buf->writeLine("first");
  buf->write(big);
  buf->put('!');
  buf->writeNumber(-42);
  ASSERT_TRUE(buf->flush());
  EXPECT_EQ(out.str(), "first\r\n" + big + "!-42");
}

// A buffer asked to be smaller than the room of one line still has that room: with a sink
// it can always make room for a line, so that a pass never stops half way for want of it.
TEST(OutputBuffer, AlwaysHoldsTheRoomOfOneLine) {
  std::ostringstream out;
  StreamSink sink(out);
  for (size_t capacity : {size_t{0}, size_t{16}, OutputBuffer::kLineRoom - 1}) {
    auto buf = std::make_unique<OutputBuffer>(&sink, capacity);
    buf->write("x");
    EXPECT_TRUE(buf->reserve(OutputBuffer::kLineRoom)) << capacity;
    auto alone = std::make_unique<OutputBuffer>(nullptr, capacity);
    EXPECT_TRUE(alone->reserve(OutputBuffer::kLineRoom)) << capacity;
  }
}

}  // namespace
}  // namespace kestravo
