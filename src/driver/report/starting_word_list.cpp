#include "driver/report/starting_word_list.h"

#include <algorithm>

#include "general/dispatch.h"
#include "general/scanner.h"

namespace kestravo {

using general::WordRule;

namespace {

constexpr std::string_view kListHead =
    "# KESTRAVO word list: what each first word that the translation leaves as written becomes.\n"
    "# Decide a rule for each word, then translate again with --words FILE; a statement that a\n"
    "# rule decides is no fault. A rule a line, the word in any case:\n"
    "#   WORD keep                the statement stays as written\n"
    "#   WORD comment             the statement becomes a comment line (\";\" in front of it)\n"
    "#   WORD = NEW               NEW in place of WORD, the operands as written\n"
    "#   WORD = NEW expressions   NEW in place of WORD, the operands rewritten as expressions\n"
    "#   WORD = NEW file          NEW in place of WORD, the operand a file's name, named as its\n"
    "#                            translation is ($INCLUDE = .INS file: (PORTS.INC) gives PORTS.OUT)\n";

/// The form of a rule's operands as a rule writes it, with its blank in front.
std::string_view operandsText(WordRule::Operands operands) {
  switch (operands) {
    case WordRule::Operands::kAsWritten: return "";
    case WordRule::Operands::kExpressions: return " expressions";
    case WordRule::Operands::kFile: return " file";
    case WordRule::Operands::kNames: return " names";
    case WordRule::Operands::kBits: return " bits";
  }
  return "";
}

std::string ruleText(const WordRule& rule) {
  switch (rule.action) {
    case WordRule::Action::kKeep:
      return rule.word + " keep";
    case WordRule::Action::kComment:
      return rule.word + " comment";
    case WordRule::Action::kReplace:
      return rule.word + " = " + rule.replacement + std::string(operandsText(rule.operands));
  }
  return {};
}

/// "N statements in M files".
std::string countText(const WordUse& use) {
  return std::to_string(use.statements) + (use.statements == 1 ? " statement in " : " statements in ") +
         std::to_string(use.files) + (use.files == 1 ? " file" : " files");
}

/// PUBLIC, made a comment without a rule: a rule to write, commented out.
std::string madeCommentText(const WordUse& use) {
  return "# " + use.word + " = WORD expressions  # " + countText(use) +
         ", made a comment: CALM exports none of their names; WORD: the CALM directive that does\n";
}

std::string keepText(const WordUse& use) {
  if (use.madeComment) return madeCommentText(use);
  // A word one edit from one that KESTRAVO translates is a typo, it seems: no rule, so that the
  // list as written still fails on it; a rule the engineer writes still decides it.
  if (const std::string_view meant = general::likelyMeant(use.word, !use.names.first.empty()); !meant.empty())
    return "# " + use.word + ": did you mean " + std::string(meant) + "?  # " + countText(use) + "\n";
  // A word that KESTRAVO translates elsewhere (CSEG behind a label) can have no rule.
  const bool translated = use.word[0] != '$' && general::isTranslatedWord(use.word);
  std::string text = translated ? "# " : "";
  text += use.word + " keep";
  text.append(use.word.size() < 16 ? 16 - use.word.size() : 0, ' ');
  if (translated) text += " # a word KESTRAVO translates where it belongs: it can have no rule;";
  text += " # " + countText(use);
  for (size_t k = 0; k < use.names.first.size(); ++k) text += (k == 0 ? ": " : ", ") + use.names.first[k];
  if (use.names.more) text += ", ...";
  return text + "\n";
}

}  // namespace

std::string startingWordList(const general::WordList* given, std::vector<WordUse> uses) {
  // The list given, as it was (comments, order, spacing); else how to write one.
  std::string text = given != nullptr && !given->text().empty() ? given->text() : std::string(kListHead);
  if (text.back() != '\n') text += '\n';
  if (given != nullptr && given->text().empty() && !given->rules().empty()) {
    text += "\n# The rules of the list this translation had.\n";
    for (const WordRule& rule : given->rules()) text += ruleText(rule) + "\n";
  }
  std::stable_sort(uses.begin(), uses.end(), [](const WordUse& a, const WordUse& b) { return a.statements > b.statements; });
  if (given != nullptr)
    text += uses.empty() ? "\n# No word was left as written in this translation.\n"
                         : "\n# The words left as written in this translation, the most frequent first.\n";
  else
    text += uses.empty() ? "\n# No word was left as written.\n" : "\n# The words left as written, the most frequent first.\n";
  for (const WordUse& use : uses) text += keepText(use);
  return text;
}

void DefinedNames::add(std::string_view name) {
  constexpr size_t kShown = 3;
  if (name.empty() || std::find(first.begin(), first.end(), name) != first.end()) return;
  if (first.size() < kShown)
    first.emplace_back(name);
  else
    more = true;
}

std::string controlWord(std::string_view source) {
  using general::inClass, general::kIdentByte, general::kLetterByte;
  const size_t dollar = source.find_first_not_of(" \t");
  if (dollar == std::string_view::npos || source[dollar] != '$') return {};
  std::string word = "$";
  constexpr size_t kLongestWord = general::kIdentCapacity;  // a first word keeps 32 bytes
  for (size_t k = dollar + 1; k < source.size() && word.size() <= kLongestWord; ++k) {
    if (!inClass(source[k], word.size() == 1 ? kLetterByte : kIdentByte)) break;
    word += general::upperCased(source[k]);
  }
  return word.size() > 1 ? word : std::string();
}

}  // namespace kestravo
