#pragma once

// A counted text of at most N bytes, positions 1 to length(), that never allocates: every edit
// keeps the first N bytes of its result and drops the rest from the end.
//
// Tested by: short_string_test.cpp.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/move_bytes.h"
#include "vocabulary/word_bytes.h"

namespace kestravo::general {

using vocabulary::wordKey;

/// A counted text of at most N bytes, positions 1 to length(); never allocates.
/// Every edit keeps the first N bytes of its result and drops the rest from the end.
template <int N>
class ShortString {
 public:
  static constexpr int kCapacity = N;

  ShortString() = default;
  ShortString(std::string_view text) { assign(text); }

  int length() const { return len_; }
  bool empty() const { return len_ == 0; }
  const char* data() const { return data_; }
  std::string_view view() const { return std::string_view(data_, static_cast<size_t>(len_)); }
  operator std::string_view() const { return view(); }

  /// The byte at 1-based position p; p must lie within the text.
  char at(int p) const { return data_[p - 1]; }
  void set(int p, char c) { data_[p - 1] = c; }

  void clear() { len_ = 0; }

  void assign(std::string_view text) {
    len_ = clampToCapacity(text.size());
    if (len_ > 0) moveWithin(data_, text.data(), static_cast<size_t>(len_));
  }

  void append(char c) {
    if (len_ < N) data_[len_++] = c;
  }

  void append(std::string_view text) {
    const size_t room = static_cast<size_t>(N - len_);
    const size_t add = text.size() < room ? text.size() : room;
    if (add == 0) return;
    moveWithin(data_ + len_, text.data(), add);
    len_ += static_cast<int>(add);
  }

  /// Inserts text in front of position p; a p behind the end appends.
  void insert(int p, std::string_view text) {
    if (p < 1) p = 1;
    if (p > len_ + 1) p = len_ + 1;
    const int at = p - 1;
    const int room = N - at;
    const int add = static_cast<int>(text.size()) < room ? static_cast<int>(text.size()) : room;
    if (add <= 0) return;
    int keepTail = len_ - at;
    if (keepTail > N - at - add) keepTail = N - at - add;
    moveWithin(data_ + at + add, data_ + at, static_cast<size_t>(keepTail));
    moveWithin(data_ + at, text.data(), static_cast<size_t>(add));
    len_ = at + add + keepTail;
  }

  /// Deletes count bytes from position p; nothing behind the end is touched.
  void erase(int p, int count) {
    if (p < 1 || p > len_ || count <= 0) return;
    if (count > len_ - p + 1) count = len_ - p + 1;
    moveWithin(data_ + p - 1, data_ + p - 1 + count, static_cast<size_t>(len_ - (p - 1) - count));
    len_ -= count;
  }

  /// Deletes count bytes at position p and inserts text there, as erase and insert do,
  /// moving the rest of the text once.
  void replace(int p, int count, std::string_view text) {
    const int at = p - 1;
    const int add = static_cast<int>(text.size());
    if (at < 0 || at > len_ || count < 0 || count > len_ - at || len_ - count + add > N) {
      replaceAtTheEdges(p, count, text);
      return;
    }
    if (add != count)
      moveWithin(data_ + at + add, data_ + at + count, static_cast<size_t>(len_ - at - count));
    if (add > 0) moveWithin(data_ + at, text.data(), static_cast<size_t>(add));
    len_ += add - count;
  }

  /// Keeps only the first count bytes.
  void truncate(int count) {
    if (count < 0) count = 0;
    if (count < len_) len_ = count;
  }

  /// The part from position p on, count bytes at most, within the text only.
  std::string_view slice(int p, int count) const {
    if (p < 1) {
      count += p - 1;
      p = 1;
    }
    if (p > len_ || count <= 0) return {};
    if (count > len_ - p + 1) count = len_ - p + 1;
    return std::string_view(data_ + p - 1, static_cast<size_t>(count));
  }

  /// Position of the first occurrence of text, or 0.
  int find(std::string_view text) const {
    // A plain search: the texts are short, and a library call would cost more than it saves.
    const int n = static_cast<int>(text.size());
    for (int at = 0; at + n <= len_; ++at) {
      int k = 0;
      while (k < n && data_[at + k] == text[static_cast<size_t>(k)]) ++k;
      if (k == n) return at + 1;
    }
    return 0;
  }

  bool startsWith(std::string_view text) const { return view().substr(0, text.size()) == text; }

  bool operator==(std::string_view text) const { return view() == text; }

  /// The text as a wordKey.
  std::uint64_t key() const {
    if (len_ == 0 || len_ > 8) return 0;
    if constexpr (N < 8) {
      return wordKey(view());
    } else {
      // Eight bytes at once, the first in the highest place; the bytes behind the text
      // are shifted out.
      std::uint64_t word;
      std::memcpy(&word, data_, sizeof word);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      return word >> (64 - 8 * len_);
    }
  }

  /// The bytes, for filling the text directly; setLength then says how many are valid.
  char* buffer() { return data_; }
  void setLength(int length) { len_ = clampToCapacity(static_cast<size_t>(length < 0 ? 0 : length)); }

  /// Upper-cases a to z; every other byte stays.
  void upperCase() {
    for (int k = 0; k < len_; ++k)
      if (data_[k] >= 'a' && data_[k] <= 'z') data_[k] = static_cast<char>(data_[k] - 'a' + 'A');
  }

 private:
  /// replace for a position or count outside the text, or a result beyond the capacity.
  [[gnu::noinline]] void replaceAtTheEdges(int p, int count, std::string_view text) {
    if (p < 1 || p > len_ + 1) {
      erase(p, count);
      insert(p, text);
      return;
    }
    if (count < 0) count = 0;
    if (count > len_ - p + 1) count = len_ - p + 1;
    const int at = p - 1;
    const int add = static_cast<int>(text.size());
    if (at + add > N) {  // the result passes the capacity: keep its first N bytes
      erase(p, count);
      insert(p, text);
      return;
    }
    int tail = len_ - at - count;
    if (tail > N - at - add) tail = N - at - add;
    if (add != count && tail > 0) moveWithin(data_ + at + add, data_ + at + count, static_cast<size_t>(tail));
    if (add > 0) moveWithin(data_ + at, text.data(), static_cast<size_t>(add));
    len_ = at + add + tail;
  }

  /// Moves n bytes; texts shorter than the inline moves take the library's.
  static void moveWithin(char* dst, const char* src, size_t n) {
    if constexpr (N >= 32)
      moveBytes(dst, src, n);
    else
      std::memmove(dst, src, n);
  }

  static int clampToCapacity(size_t n) { return n > static_cast<size_t>(N) ? N : static_cast<int>(n); }

  char data_[N] = {};
  int len_ = 0;
};

using vocabulary::upperCased;

}  // namespace kestravo::general
