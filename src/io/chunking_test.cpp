#include "io/chunking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "testing/piecewise_source.h"

namespace kestravo {
namespace {

/// The chunks of input; `piece`: the most the source hands over at a time, as a pipe does.
std::vector<std::string> chunksOf(const std::string& input, size_t target, size_t capacity, size_t keep = 4,
                                  size_t piece = size_t{1} << 30) {
  PiecewiseSource in(input, piece);
  ChunkSplitter splitter(in, target, capacity, keep);
  std::vector<std::string> chunks;
  std::string buf(capacity + ChunkSplitter::kSlack + 8, '#');
  while (!splitter.atEnd()) {
    const size_t n = splitter.next(buf.data());
    if (n == 0) break;
    chunks.emplace_back(buf.data(), n);
  }
  return chunks;
}

TEST(ChunkSplitter, CutsBehindLineEndsAndNeverBetweenCrAndLf) {
  using V = std::vector<std::string>;
  EXPECT_EQ(chunksOf("", 1, 8), V{});
  EXPECT_EQ(chunksOf("A\r\nB\r\nC", 1, 8), (V{"A\r\n", "B\r\n", "C"}));
  EXPECT_EQ(chunksOf("A\rB\nC\r", 1, 8), (V{"A\r", "B\n", "C\r"}));
  EXPECT_EQ(chunksOf("AB\r\nCD\r\n", 3, 8), (V{"AB\r\n", "CD\r\n"}));
  EXPECT_EQ(chunksOf("A\r\nB\r\n", 100, 100), (V{"A\r\nB\r\n"}));
  // A Ctrl-Z ends the input: the chunk ends with it and nothing behind it is read.
  EXPECT_EQ(chunksOf("A\r\nB\x1a\r\nC\r\n", 1, 8), (V{"A\r\n", "B\x1a"}));
  // A line longer than a chunk keeps its first `keep` bytes and its end.
  EXPECT_EQ(chunksOf("0123456789ABCDEF\r\nX", 1, 8), (V{"0123\r\n", "X"}));
  EXPECT_EQ(chunksOf("0123456789ABCDEF", 1, 8), (V{"0123"}));
  EXPECT_EQ(chunksOf("0123456789ABCDEF\x1a"
                     "Z",
                     1, 8),
            (V{"0123\x1a"}));
  EXPECT_EQ(chunksOf("0123456\r\n", 1, 8), (V{"0123\r\n"}));
}

// Every cut of every target and capacity: the chunks together are the input (with over-long
// lines cut short) and hold the same number of line ends.
TEST(ChunkSplitter, ChunksTogetherAreTheInput) {
  std::string input;
  const char* const ends[] = {"\r\n", "\r", "\n"};
  for (int k = 0; k < 300; ++k) {
    input += std::string(static_cast<size_t>(k % 13), static_cast<char>('a' + k % 26));
    input += ends[k % 3];
  }
  for (size_t target : {1, 2, 5, 16, 100, 5000}) {
    for (size_t capacity : {15, 16, 40, 6000}) {
      for (size_t piece : {size_t{1} << 30, size_t{1}, size_t{7}}) {
        std::string joined;
        size_t ends = 0;
        for (const std::string& c : chunksOf(input, target, capacity, 13, piece)) {
          EXPECT_FALSE(c.front() == '\n' && joined.back() == '\r') << "CR and LF separated";
          joined += c;
          ends += countLineEnds(c.data(), c.size());
        }
        EXPECT_EQ(joined, input) << target << " " << capacity << " " << piece;
        EXPECT_EQ(ends, countLineEnds(input.data(), input.size()));
      }
    }
  }
}

// The input ends at every place around a chunk's target and capacity, in every way (no line
// end, CR, LF, CR LF, Ctrl-Z), handed over whole or in pieces: the chunks together are the
// input, up to its Ctrl-Z.
TEST(ChunkSplitter, EndOfInputAtEveryChunkBoundary) {
  for (size_t size = 1; size < 40; ++size) {
    for (const char* last : {"", "\r", "\n", "\r\n", "\x1a", "\x1a\r\nZ"}) {
      std::string input;
      for (int k = 0; input.size() < size; ++k) input += "AB" + std::to_string(k) + "\r\n";
      input.resize(size);
      input += last;
      const size_t ctrlZ = input.find('\x1a');
      const std::string expected = ctrlZ == std::string::npos ? input : input.substr(0, ctrlZ + 1);
      for (size_t piece : {size_t{1} << 30, size_t{1}, size_t{5}}) {
        std::string joined;
        for (const std::string& c : chunksOf(input, 8, 16, 14, piece)) joined += c;
        EXPECT_EQ(joined, expected) << ::testing::PrintToString(input) << ", pieces of " << piece;
      }
    }
  }
}

// A read that fails after any number of bytes: the splitter says so with the error number,
// and what it handed out are whole lines of the input before the failure.
TEST(ChunkSplitter, AReadFailureAfterSomeDataIsNoEnd) {
  std::string input;
  for (int k = 0; input.size() < 5000; ++k) input += "LINE" + std::to_string(k) + "\r\n";
  for (size_t failAt : {size_t{0}, size_t{3}, size_t{100}, size_t{4096}, input.size()}) {
    for (size_t piece : {size_t{1} << 30, size_t{64}}) {
      PiecewiseSource in(input, piece, failAt);
      ChunkSplitter splitter(in, 256, 512, 255);
      std::string buf(512 + ChunkSplitter::kSlack, '#');
      std::string joined;
      while (!splitter.atEnd()) {
        const size_t n = splitter.next(buf.data());
        if (n == 0) break;
        joined.append(buf.data(), n);
      }
      EXPECT_TRUE(splitter.failed()) << "fails at " << failAt;
      EXPECT_EQ(splitter.errorNumber(), EIO) << "fails at " << failAt;
      EXPECT_EQ(joined, input.substr(0, joined.size())) << "fails at " << failAt;
      EXPECT_TRUE(joined.empty() || joined.back() == '\n') << "a line cut by the failure was handed out";
    }
  }
}

TEST(ChunkSplitter, CountsLineEnds) {
  EXPECT_EQ(countLineEnds("", 0), 0u);
  EXPECT_EQ(countLineEnds("A\r\nB\rC\nD", 9), 3u);
  EXPECT_EQ(countLineEnds("\r\r\n\n\r", 5), 4u);
  // Every mix of CR, LF and other bytes, across the blocks of the block-wise count, against a
  // count one byte at a time.
  std::string text;
  for (unsigned k = 0; k < 12000; ++k) text += "\r\nx"[(k * 7 + k / 5) % 3];
  for (size_t from = 0; from < 40; ++from) {
    for (size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 100, 3900, 4096, 11000}) {
      size_t expected = 0;
      for (size_t i = from; i < from + size; ++i)
        expected += text[i] == '\r' || (text[i] == '\n' && (i == from || text[i - 1] != '\r'));
      EXPECT_EQ(countLineEnds(text.data() + from, size), expected) << from << " " << size;
    }
  }
}

}  // namespace
}  // namespace kestravo
