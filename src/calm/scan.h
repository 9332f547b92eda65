#pragma once

// The CALM reader's view of bytes: the classes it asks about (its own: it shares nothing with
// the writers), words in either letter case, and the first fault found on a line. Used by the
// reader's parts only (reader.cpp, values.cpp).
//
// Tested by: reader_test.cpp, through the reader.

#include <cstddef>
#include <string_view>

#include "calm/reader.h"

namespace kestravo::calm {

/// Classes of bytes, a bit each.
enum : unsigned char { kBlankByte = 1, kLetterByte = 2, kDigitByte = 4, kNameMark = 8 };

struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = kBlankByte;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c + 32] = kLetterByte;
    for (int c = '0'; c <= '9'; ++c) of[c] = kDigitByte;
    of[static_cast<unsigned char>('?')] = of[static_cast<unsigned char>('_')] = kNameMark;
  }
};
constexpr ByteClasses kClasses;

constexpr bool is(char c, unsigned classes) {
  return (kClasses.of[static_cast<unsigned char>(c)] & classes) != 0;
}
constexpr bool isSpaceOrTab(char c) { return is(c, kBlankByte); }
constexpr bool isLetter(char c) { return is(c, kLetterByte); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlnum(char c) { return is(c, kLetterByte | kDigitByte); }
constexpr bool isNameStart(char c) { return is(c, kLetterByte | kNameMark); }
constexpr bool isNameByte(char c) { return is(c, kLetterByte | kDigitByte | kNameMark); }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// A digit's value in a radix up to 16 (0 to 9, A to F in either case); 16 for other bytes.
inline int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  const char u = upper(c);
  return u >= 'A' && u <= 'F' ? u - 'A' + 10 : 16;
}

/// True when text holds word at `at`, its letters in either case.
inline bool wordAt(std::string_view text, size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (upper(text[at + k]) != upper(word[k])) return false;
  return true;
}

/// True when text is word, its letters in either case.
inline bool isWord(std::string_view text, std::string_view word) {
  return text.size() == word.size() && wordAt(text, 0, word);
}

inline size_t skipBlanks(std::string_view s, size_t p) {
  while (p < s.size() && isSpaceOrTab(s[p])) ++p;
  return p;
}

/// The first fault found, and where it lies.
struct Found {
  Fault fault = Fault::kNone;
  size_t at = 0;
  char byte = 0;
  /// Keeps the fault unless one was found before; false, so that a reader returns it.
  bool set(Fault f, size_t where, char b = 0) {
    if (fault == Fault::kNone) {
      fault = f;
      at = where;
      byte = b;
    }
    return false;
  }
};

}  // namespace kestravo::calm
