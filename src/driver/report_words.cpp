/*
 * Writes a word list that can serve as the rules of a next translation. After a head of comment
 * lines, writeWordList repeats the rules already in use through writeRule, then gives a keep line
 * through writeKeep for each word left as written, the most frequent first. What is not a rule
 * stands behind "#".
 */
#include "driver/report_words.h"

#include <algorithm>
#include <string>
#include <vector>

#include "general/dispatch.h"

namespace kestravo {

namespace {

constexpr std::string_view kHead =
    "# KESTRAVO word list: what each first word that the translation leaves as written becomes.\n"
    "# Decide a rule for each word, then translate again with --words FILE; a statement that a\n"
    "# rule decides is no fault. A rule a line, the word in any case:\n"
    "#   WORD keep                the statement stays as written\n"
    "#   WORD comment             the statement becomes a comment line (\";\" in front of it)\n"
    "#   WORD = NEW               NEW in place of WORD, the operands as written\n"
    "#   WORD = NEW expressions   NEW in place of WORD, the operands rewritten as expressions\n";

// Writes the rule in the syntax that kHead explains, for example "ABC = XYZ expressions". The line
// end is left to the caller.
void writeRule(OutputBuffer& out, const general::WordRule& rule) {
  out.write(rule.word);
  switch (rule.action) {
    case general::WordRule::Action::kKeep:
      out.write(" keep");
      break;
    case general::WordRule::Action::kComment:
      out.write(" comment");
      break;
    case general::WordRule::Action::kReplace:
      out.write(" = ");
      out.write(rule.replacement);
      if (rule.expressions) out.write(" expressions");
      break;
  }
}

void writeKeep(OutputBuffer& out, const std::string& word, const WordCount& n) {
  // A word that KESTRAVO translates elsewhere (CSEG behind a label) can have no rule.
  const bool translated = word[0] != '$' && general::isTranslatedWord(word);
  if (translated) out.write("# ");
  out.write(word);
  out.write(" keep");
  // Pads the word to 16 columns so that the counts line up: a word of 3 letters gets 13 blanks,
  // one of 16 or more gets none and is still parted from the count by " # ".
  for (size_t k = word.size(); k < 16; ++k) out.put(' ');
  if (translated) out.write(" # a word KESTRAVO translates where it belongs: it can have no rule;");
  out.write(" # ");
  out.writeNumber(n.statements);
  out.write(n.statements == 1 ? " statement in " : " statements in ");
  out.writeNumber(n.files);
  out.write(n.files == 1 ? " file\n" : " files\n");
}

}  // namespace

void writeWordList(OutputBuffer& out, const Totals& t, const general::WordList* words) {
  out.write(kHead);
  if (words != nullptr && !words->rules().empty()) {
    out.write("\n# The rules of the list this translation had.\n");
    for (const general::WordRule& rule : words->rules()) {
      writeRule(out, rule);
      out.write("\n");
    }
  }
  // Copied into a vector because the totals are const and the order wanted is by count. The
  // control words go in last, which decides ties below.
  std::vector<std::pair<std::string, WordCount>> left(t.leftByWord.begin(), t.leftByWord.end());
  left.insert(left.end(), t.controlWords.begin(), t.controlWords.end());
  // Stable, so words with equal counts keep the order they were put in and the same totals give
  // the same list.
  std::stable_sort(left.begin(), left.end(),
                   [](const auto& a, const auto& b) { return a.second.statements > b.second.statements; });
  out.write(left.empty() ? "\n# No word was left as written.\n" : "\n# The words left as written, the most frequent first.\n");
  for (const auto& [word, n] : left) writeKeep(out, word, n);
}

}  // namespace kestravo
