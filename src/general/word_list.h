#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo::general {

/// What a word list decides for a first word that KESTRAVO leaves as written.
struct WordRule {
  enum class Action { kKeep, kComment, kReplace };
  Action action = Action::kKeep;
  std::string word;         ///< in capitals; a control word keeps its "$" (e.g. "$INCLUDE")
  std::string replacement;  ///< for kReplace: the word written in its place, as given
  bool expressions = false;  ///< for kReplace: the operands rewritten as a list of expressions
  bool file = false;  ///< for kReplace: the operand is a file's name, written as its translation is named
  int line = 0;              ///< the rule's line in its file, from 1
};

/// A porting engineer's decisions, a rule a word, found by the word (in capitals). The driver
/// reads them from a word list file.
class WordList {
 public:
  /// Adds a rule for a word that has none yet.
  void add(WordRule rule);

  /// The rule of a word (in capitals), or nullptr.
  const WordRule* find(std::string_view word) const;

  /// Every rule, in the order added (the order of their lines).
  const std::vector<WordRule>& rules() const { return rules_; }

  /// The list as it was given, comments and all: a starting list begins with it.
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
  std::vector<WordRule> rules_;
  /// The rules by their word's hash, open addressing: for each slot 0 (empty) or a rule's
  /// index + 1. At most half full, a power of two long.
  std::vector<std::uint32_t> slots_;
};

}  // namespace kestravo::general
