#include "io/text_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "testing/piecewise_source.h"
#include "testing/terminal_source.h"

namespace kestravo {
namespace {

/// Every line a reader gives, each cut to capacity.
std::vector<std::string> readEvery(LineReader& reader, int capacity = 255) {
  std::vector<std::string> lines;
  std::string buf(static_cast<size_t>(capacity + LineReader::kSlack), '\0');
  while (!reader.atEnd())
    lines.emplace_back(buf.data(), static_cast<size_t>(reader.readLine(buf.data(), capacity)));
  return lines;
}

/// Every line of input, read from memory through a block.
std::vector<std::string> readAll(const std::string& input, int capacity = 255) {
  MemorySource in(input);
  auto reader = std::make_unique<LineReader>(in);
  return readEvery(*reader, capacity);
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

/// The lines of input split byte by byte: CR, LF and CR LF end a line, Ctrl-Z the input.
std::vector<std::string> plainSplit(const std::string& input) {
  std::vector<std::string> lines;
  for (size_t i = 0, start = 0;; ++i) {
    if (i == input.size() || input[i] == kCtrlZ) {
      if (i > start) lines.push_back(input.substr(start, i - start));
      return lines;
    }
    if (input[i] != '\r' && input[i] != '\n') continue;
    lines.push_back(input.substr(start, i - start));
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
    start = i + 1;
  }
}

// Line lengths 0 to 70 with every kind of end, over many block boundaries, against a plain
// byte-by-byte split, and the blanks that begin each line; the bytes behind capacity + kSlack are never
// written. A Ctrl-Z inside a short line in the middle of a block ends the input there.
TEST(LineReader, AgreesWithAPlainSplitAtEveryLengthAndBoundary) {
  std::string lines;
  const char* const ends[] = {"\r\n", "\r", "\n"};
  for (int k = 0; lines.size() < 3 * 65536; ++k) {
    // Up to 18 spaces and TABs in front of each line, so that some run past the 16 that the
    // reader counts.
    for (int b = 0; b < k % 71; ++b)
      lines += b < k % 19 ? " \t"[(k + b) % 2] : static_cast<char>('!' + (k + b) % 90);
    lines += ends[k % 3];
  }
  std::string cutByCtrlZ = lines;
  cutByCtrlZ.insert(cutByCtrlZ.find('\n', 100000) + 5, 1, kCtrlZ);
  for (const std::string& input : {lines, cutByCtrlZ}) {
    const std::vector<std::string> expected = plainSplit(input);
    for (const int capacity : {255, 7}) {
      MemorySource in(input);
      auto reader = std::make_unique<LineReader>(in);
      std::string buf(static_cast<size_t>(capacity + LineReader::kSlack) + 8, '#');
      size_t n = 0;
      size_t taken = 0;
      unsigned sum = 0;
      while (!reader->atEnd()) {
        ASSERT_LT(n, expected.size());
        // Two lines of three are taken where they lie in the block, as the fast core takes
        // them: a line that the block holds whole with the byte behind its end; the others, and
        // every third line, are read the common way.
        if (n % 3 != 2) {
          const std::string_view block = reader->untaken();
          const size_t end = block.find_first_of(std::string_view("\r\n\x1a", 3));
          if (end != std::string_view::npos && end + 1 < block.size() && block[end] != kCtrlZ) {
            ++taken;
            EXPECT_EQ(std::string(block.substr(0, end)), expected[n]) << n;
            for (size_t k = 0; k < end + LineReader::kSlack; ++k) sum += static_cast<unsigned char>(block[k]);
            reader->skip(end + 1 + (block[end] == '\r' && block[end + 1] == '\n'));
            ++n;
            continue;
          }
        }
        const int kept = reader->readLine(buf.data(), capacity);
        EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(kept)),
                  expected[n].substr(0, static_cast<size_t>(capacity)));
        ++n;
      }
      EXPECT_EQ(n, expected.size());
      // Most lines are taken where they lie, with the bytes that may be read behind them.
      EXPECT_GT(taken, n / 3) << sum;
      EXPECT_EQ(buf.substr(buf.size() - 8), "########");
    }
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

// The input ends at every place around the reader's block boundaries (64 KiB), in every way:
// without a line end, on a CR whose LF might follow, on an LF, on a CR LF, at a Ctrl-Z; and
// the source hands the bytes over whole or in pieces, as a pipe does: a short read is not
// the end, only a read of nothing is.
TEST(LineReader, EndOfInputAtEveryBlockBoundary) {
  constexpr size_t kBlock = 65536;
  for (size_t size :
       {kBlock - 2, kBlock - 1, kBlock, kBlock + 1, kBlock + 2, 2 * kBlock - 1, 2 * kBlock, 2 * kBlock + 1}) {
    for (const char* last : {"", "\r", "\n", "\r\n", "\x1a", "\x1a\r\nJUNK"}) {
      std::string input;
      for (int k = 0; input.size() < size; ++k) input += "\tMOV\tA,@HL ; " + std::to_string(k) + "\r\n";
      input.resize(size - std::min(size, std::strlen(last)));
      input += last;
      const std::vector<std::string> expected = plainSplit(input);
      for (size_t piece : {size_t{1} << 30, kBlock - 1, kBlock + 1, size_t{4096}, size_t{7}}) {
        PiecewiseSource in(input, piece);
        auto reader = std::make_unique<LineReader>(in);
        const std::vector<std::string> lines = readEvery(*reader);
        EXPECT_FALSE(reader->failed());
        ASSERT_EQ(lines.size(), expected.size())
            << size << " bytes ending " << ::testing::PrintToString(last) << ", pieces of " << piece;
        EXPECT_TRUE(lines == expected) << size << " bytes, pieces of " << piece;
      }
    }
  }
}

// The first read of nothing ends the input: the reader never asks again, so that at a terminal
// one Ctrl-D ends it (a second read would wait for another), whether the lines are read one
// by one or taken where they lie.
TEST(LineReader, AReadOfNothingEndsTheInputAtOnce) {
  for (bool taken : {false, true}) {
    TerminalSource in;
    auto reader = std::make_unique<LineReader>(in);
    std::vector<std::string> lines;
    char buf[255 + LineReader::kSlack];
    while (!reader->atEnd()) {
      if (taken && !reader->untaken().empty()) {
        const std::string_view block = reader->untaken();
        const size_t end = block.find('\r');
        lines.emplace_back(block.substr(0, end));
        reader->skip(end + 2);
        continue;
      }
      lines.emplace_back(buf, static_cast<size_t>(reader->readLine(buf, 255)));
    }
    EXPECT_TRUE(reader->atEnd());
    EXPECT_EQ(lines, std::vector<std::string>{"\tNOP"}) << (taken ? "taken where they lie" : "read");
    EXPECT_EQ(in.reads, 2) << (taken ? "taken where they lie" : "read");
  }
}

// A read that fails, after any number of bytes, is a failure with its error number, never an
// end of the input: the lines before it are given (the one it cut, in part), the failure is
// told.
TEST(LineReader, AReadFailureAfterSomeDataIsNoEnd) {
  std::string input;
  for (int k = 0; input.size() < 200000; ++k) input += "LINE" + std::to_string(k) + "\r\n";
  const std::vector<std::string> all = plainSplit(input);
  for (size_t failAt : {size_t{0}, size_t{5}, size_t{65536}, size_t{65541}, input.size() - 1, input.size()}) {
    for (size_t piece : {size_t{1} << 30, size_t{1000}}) {
      PiecewiseSource in(input, piece, failAt);
      auto reader = std::make_unique<LineReader>(in);
      const std::vector<std::string> lines = readEvery(*reader);
      EXPECT_TRUE(reader->failed()) << "fails at " << failAt << ", pieces of " << piece;
      EXPECT_EQ(reader->errorNumber(), EIO) << "fails at " << failAt;
      ASSERT_LE(lines.size(), all.size());
      for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k], k + 1 < lines.size() ? all[k] : all[k].substr(0, lines[k].size()))
            << "fails at " << failAt;
    }
  }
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
