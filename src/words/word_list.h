#pragma once

// The word list's rules, found by a word (any length, in capitals): what a first word that
// KESTRAVO leaves as written becomes. Both cores look rules up here; a short word is found by
// its key with one hash probe.
//
// Tested by: word_list_file_test.cpp; the words fixtures.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo::words {

/// What a word list decides for a first word that KESTRAVO leaves as written.
struct WordRule {
  enum class Action { kKeep, kComment, kReplace };
  /// For kReplace, what becomes of the operands.
  enum class Operands {
    kAsWritten,    ///< they stay as written
    kExpressions,  ///< rewritten as a list of expressions
    kFile,         ///< a file's name, written as its translation is named
    kNames,        ///< a list of names, NEC's type wrapper (CODE (...), DATA, BIT, NUMBER) dropped
    kBits,         ///< values as expressions, NEC's bit notation address.bit written address:#bit
  };
  Action action = Action::kKeep;
  std::string word;         ///< in capitals; a control word keeps its "$" (e.g. "$INCLUDE")
  std::string replacement;  ///< for kReplace: the word written in its place, as given
  Operands operands = Operands::kAsWritten;
  int line = 0;  ///< the rule's line in its file, from 1
};

/// A porting engineer's decisions, a rule a word, found by the word (in capitals). The driver
/// reads them from a word list file.
class WordList {
 public:
  /// Adds a rule for a word that has none yet.
  void add(WordRule rule);

  /// The rule of a word (in capitals), or nullptr.
  const WordRule* find(std::string_view word) const;

  /// The rule of a word of `length` (1 to 8) bytes in capitals by its key (its bytes, the
  /// first the highest), or nullptr: the same as find, without the word's bytes.
  const WordRule* findKey(std::uint64_t key, int length) const;

  /// Every rule, in the order added (the order of their lines).
  const std::vector<WordRule>& rules() const { return rules_; }

  /// The list as it was given, comments and all: a starting list begins with it.
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 private:
  /// A rule's place in the table: its word's key (a word of up to 8 bytes), its index + 1 (0:
  /// an empty slot) and its word's length.
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t rule = 0;
    std::uint32_t length = 0;
  };
  /// Puts rule k in the table.
  void place(size_t k);
  /// The first slot of a hash key in the table (which has slots).
  size_t firstSlot(std::uint64_t hashKey) const;

  std::string text_;
  std::vector<WordRule> rules_;
  /// The rules by their word's hash, open addressing, at most half full, a power of two long.
  std::vector<Slot> slots_;  ///< a power of two of them, or none
};

}  // namespace kestravo::words
