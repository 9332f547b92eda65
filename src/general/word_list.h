#pragma once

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
  int line = 0;              ///< the rule's line in its file, from 1
};

/// A porting engineer's decisions, one rule a line:
///
///     # a comment; blank lines are allowed
///     WORD keep                  the statement stays as written, and is no fault
///     WORD comment               the statement becomes a comment line (";" in front of it)
///     WORD = NEW                 NEW in place of WORD, the operands as written
///     WORD = NEW expressions     NEW in place of WORD, the operands rewritten as a list of
///                                expressions, as a definition's value is
///
/// WORD is a name (a letter, then letters, digits, "?" and "_"; at most 32 bytes), or one with
/// "$" in front for a control line; it is matched without regard to case. NEW is any text
/// without a blank or a "#". A "#" begins a comment anywhere on a line.
class WordList {
 public:
  /// Reads the rules of text; empty when every line is a rule, a comment or blank, else
  /// "LINE: " and what was expected there. A word that KESTRAVO translates, and a word with a
  /// rule already, are refused too.
  std::string parse(std::string_view text);

  /// The rule of a word (in capitals), or nullptr.
  const WordRule* find(std::string_view word) const;

  /// Every rule, in the order of their lines.
  const std::vector<WordRule>& rules() const { return rules_; }

 private:
  std::vector<WordRule> rules_;
  std::vector<size_t> byWord_;  ///< indexes into rules_, in the order of their words
};

/// The word of a control line ("$INCLUDE (PORTS.INC)" gives "$INCLUDE"), "$" and all, in
/// capitals and at most 32 bytes behind the "$"; empty when the line holds none.
std::string controlWord(std::string_view source);

}  // namespace kestravo::general
