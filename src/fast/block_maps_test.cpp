#include "fast/block_maps.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestravo {
namespace {

// The classes of a byte, as the scans take them.
bool isEnd(unsigned char c) { return c == '\r' || c == '\n' || c == 26; }
bool isBlankByte(unsigned char c) { return c == ' ' || c == '\t'; }
bool isNameByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '?' || c == '_';
}
bool isStopByte(unsigned char c) {
  return isBlankByte(c) || c == '\r' || c == '\n' || c == ',' || c == ';' || c == '\'';
}

// Bytes of every value, and runs of the bytes beside the classes' edges, at every place of a
// 64-byte word, classified by each twin of the machine (the 16-byte one, and AVX2's where the
// machine has it) and by the stretch, whose last word is cut anywhere.
TEST(BlockMaps, EveryByteInEveryPlaceByEveryTwin) {
  std::mt19937 random(40);
  const std::string edges = "\t\n\r\x1a ,;'/09:?@AZ[_`az{\x7f\x80\xff";
  std::vector<char> bytes(fast::BlockMaps::kBytes + 128);
  for (size_t k = 0; k < bytes.size(); ++k)
    bytes[k] = static_cast<char>(k % 3 == 0 ? random() % 256 : edges[random() % edges.size()]);
  for (int k = 0; k < 256; ++k) bytes[static_cast<size_t>(k * 13 % (64 * 64))] = static_cast<char>(k);
  std::vector<bool> twins = {false};
#if KESTRAVO_AVX2_SCANS
  const bool machine = fast::avx2Scans;
  if (machine) twins.push_back(true);
#endif
  static fast::BlockMaps maps;
  for (const bool avx2 : twins) {
#if KESTRAVO_AVX2_SCANS
    fast::avx2Scans = avx2;
#endif
    for (int at = 0; at < 64 * 63; at += 7) {
      const fast::Classes64 c = fast::classify64(bytes.data() + at);
      for (int k = 0; k < 64; ++k) {
        const auto b = static_cast<unsigned char>(bytes[static_cast<size_t>(at + k)]);
        SCOPED_TRACE("byte " + std::to_string(b) + " at " + std::to_string(k) + (avx2 ? ", AVX2" : ""));
        ASSERT_EQ(c.ends >> k & 1, isEnd(b));
        ASSERT_EQ(c.blank >> k & 1, isBlankByte(b));
        ASSERT_EQ(c.ident >> k & 1, isNameByte(b));
        ASSERT_EQ(c.stop >> k & 1, isStopByte(b));
      }
    }
    for (int size : {1, 63, 64, 65, 130, 64 * 64, fast::BlockMaps::kBytes - 1, fast::BlockMaps::kBytes}) {
      maps.classify(bytes.data(), size);
      int expected = 0;
      while (expected < size && !isEnd(static_cast<unsigned char>(bytes[static_cast<size_t>(expected)])))
        ++expected;
      EXPECT_EQ(maps.nextEnd(0), expected) << size;
      for (int at = 0; at < size; at += 5) {
        const fast::Line line = maps.line(bytes.data(), at, size);
        for (int k = 0; k < 64 && at + k < size; ++k)
          ASSERT_EQ(line.blank >> k & 1,
                    isBlankByte(static_cast<unsigned char>(bytes[static_cast<size_t>(at + k)])));
      }
    }
  }
#if KESTRAVO_AVX2_SCANS
  fast::avx2Scans = machine;
#endif
}

}  // namespace
}  // namespace kestravo
