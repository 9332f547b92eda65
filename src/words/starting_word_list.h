#pragma once

// The starting word list that a porting report writes beside its page (NAME.words) and the
// web page offers to copy: every word left as written, with a rule that keeps it, to decide.
//
// Tested by: word_list_file_test.cpp (the starting list read back as a word list); the
// report fixtures (NAME.words).

#include <string>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace kestravo {

/// The names that statements named by a directive define in front of it (FLAG1 of
/// FLAG1 BIT 20H.0): the first few, and whether there are more.
struct DefinedNames {
  std::vector<std::string> first;
  bool more = false;
  /// Counts a name (an empty one is none).
  void add(std::string_view name);
};

/// A first word left as written (or a control word, "$" and all) and how often it stands.
struct WordUse {
  std::string word;
  long long statements = 0;
  long long files = 0;
  DefinedNames names;
};

/// The word of a control line ("$INCLUDE (PORTS.INC)" gives "$INCLUDE"), "$" and all, in
/// capitals and at most 32 bytes behind the "$"; empty when the line holds none.
std::string controlWord(std::string_view source);

/// The text of a starting word list: a head that says how to write rules, the rules of the
/// list given (null: none), then for each word used, the most frequent first, a rule and how
/// often and in how many files it stands: CALM's equivalent where one plainly exists (TITLE
/// = .TITLE, EXTRN = .IMPORT names, ...), with what it is; a control line made a comment;
/// else the statement kept. A typo, a directive whose CALM no rule can write (MACRO, ENDM) and
/// a word that KESTRAVO translates where it belongs (EQU behind a label) get a comment line
/// instead, so that the list as written still fails on them.
std::string startingWordList(const words::WordList* given, std::vector<WordUse> uses);

}  // namespace kestravo
