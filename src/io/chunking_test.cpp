#include "io/chunking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestravo {
namespace {

std::vector<std::string> chunksOf(const std::string& input, size_t target, size_t capacity, size_t keep = 4) {
  MemorySource in(input);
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
  EXPECT_EQ(chunksOf("0123456789ABCDEF\x1a" "Z", 1, 8), (V{"0123\x1a"}));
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
      std::string joined;
      size_t ends = 0;
      for (const std::string& c : chunksOf(input, target, capacity, 13)) {
        EXPECT_FALSE(c.front() == '\n' && joined.back() == '\r') << "CR and LF separated";
        joined += c;
        ends += countLineEnds(c.data(), c.size());
      }
      EXPECT_EQ(joined, input) << target << " " << capacity;
      EXPECT_EQ(ends, countLineEnds(input.data(), input.size()));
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
