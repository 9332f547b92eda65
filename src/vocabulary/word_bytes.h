#pragma once

// The bytes of NEC's words: the classes a scan asks a byte about, upper-casing (only a to z),
// and a word's key (up to eight bytes packed into one number, so that words compare as
// integers). Shared by both cores and the word list; the CALM reader keeps its own.
//
// Tested by: nec_words_test.cpp (ByteClasses), scanner_test.cpp.

#include <cstdint>
#include <string_view>

namespace kestravo::vocabulary {

/// Bytes of a word that are kept: a longer word is cut to its first 32.
constexpr int kWordCapacity = 32;

/// Classes of bytes, one bit each.
enum ByteClass : unsigned char {
  kBlankByte = 1,         ///< space, TAB
  kStatementEndByte = 2,  ///< CR, semicolon
  kLetterByte = 4,        ///< A to Z and a to z: starts an identifier
  kIdentByte = 8,         ///< letters, digits, "?", "_": continues an identifier
  kOperandStopByte = 16,  ///< comma, CR, semicolon, quote, space, TAB: may end an operand
};

struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = kBlankByte;
    of[static_cast<unsigned char>('\r')] = of[static_cast<unsigned char>(';')] = kStatementEndByte;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c - 'A' + 'a'] = kLetterByte | kIdentByte;
    for (int c = '0'; c <= '9'; ++c) of[c] = kIdentByte;
    of[static_cast<unsigned char>('?')] = of[static_cast<unsigned char>('_')] = kIdentByte;
    for (unsigned char c : {',', '\r', ';', '\'', ' ', '\t'}) of[c] |= kOperandStopByte;
  }
};
inline constexpr ByteClasses kByteClasses;

/// True if byte c belongs to class.
inline bool inClass(char c, ByteClass byteClass) {
  return (kByteClasses.of[static_cast<unsigned char>(c)] & byteClass) != 0;
}

/// Upper-cases one byte if it is a to z.
constexpr char upperCased(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

/// A word of one to eight bytes packed into one number, its first byte highest, so that words
/// compare as integers; 0 for the empty word and for longer words.
constexpr std::uint64_t wordKey(std::string_view word) {
  if (word.empty() || word.size() > 8) return 0;
  std::uint64_t key = 0;
  for (char c : word) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

}  // namespace kestravo::vocabulary
