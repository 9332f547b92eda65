#include "words/starting_word_list.h"

#include <algorithm>

#include "vocabulary/nec_words.h"
#include "vocabulary/word_bytes.h"
#include "words/word_list_file.h"

namespace kestravo {

using words::WordRule;

namespace {

constexpr std::string_view kListHead =
    "# KESTRAVO word list: what each first word that the translation leaves as written becomes.\n"
    "# Decide a rule for each word, then translate again with --words FILE; a statement that a\n"
    "# rule decides is no fault. A rule a line, the word in any case:\n"
    "#   WORD keep                the statement stays as written\n"
    "#   WORD comment             the statement becomes a comment line (\";\" in front of it)\n"
    "#   WORD = NEW               NEW in place of WORD, the operands as written\n"
    "#   WORD = NEW expressions   NEW in place of WORD, the operands rewritten as expressions\n"
    "#   WORD = NEW names         the operands as names, NEC's CODE (...) and its kin dropped:\n"
    "#                            EXTRN = .IMPORT names: EXTRN CODE (A, B) gives .IMPORT A,B\n"
    "#   WORD = NEW bits          the operands as expressions, a bit address.bit as address:#bit:\n"
    "#                            BIT = = bits: FLAG1 BIT 20H.0 gives FLAG1 = 16'20:#0\n"
    "#   WORD = NEW file          NEW in place of WORD, the operand a file's name, named as its\n"
    "#                            translation is ($INCLUDE = .INS file: (PORTS.INC) gives PORTS.OUT)\n"
    "# A NEW that begins with \".\" must be one of CALM's pseudo-instructions. Where CALM plainly\n"
    "# has a word for a directive, the rule below writes it and says what it is; elsewhere it\n"
    "# keeps the statement (or makes a control line a comment), and where no rule can write\n"
    "# what CALM needs (a macro's head), it proposes none: decide those by hand.\n";

/// A rule the starting list proposes for one of NEC's words, and what it writes.
struct Proposal {
  std::string_view word;
  std::string_view rule;
  std::string_view what;
};

/// CALM's equivalents of NEC's directives, where one plainly exists.
constexpr Proposal kProposals[] = {
    {"TITLE", "= .TITLE", "the listing's title, as written"},
    {"EXTRN", "= .IMPORT names", "CALM imports names: EXTRN CODE (A, B) gives .IMPORT A,B"},
    {"EXTBIT", "= .IMPORT names", "CALM imports names"},
    {"PUBLIC", "= .EXPORT names", "CALM exports names: PUBLIC A, B gives .EXPORT A,B"},
    {"$INCLUDE", "= .INS file", "CALM inserts the file's translation"},
    {"IF", "= .IF expressions", "conditional assembly"},
    {"ELSE", "= .ELSE", "conditional assembly"},
    {"ENDIF", "= .ENDIF", "conditional assembly"},
    {"DW", "= .16 expressions", "16-bit data"},
    {"$EJECT", "= .PAGE", "a new page of the listing"},
    {"BIT", "= = bits", "FLAG1 BIT 20H.0 gives FLAG1 = 16'20:#0, an assignment as EQU gives"},
    {"NAME", "comment", "the module's name: CALM names none"},
    {"CSEG", "keep",
     "a segment start without a name (CSEG IXENT): CALM's is .APC 0 with the attribute in a comment; "
     "kept, so that a CALM assembler stops on it until it is written"},
    {"DSEG", "keep",
     "a segment start without a name: CALM's is .APC 1 with the attribute in a comment; kept, so "
     "that a CALM assembler stops on it until it is written"},
};

/// NEC's directives whose CALM no rule can write: no proposal, only what stands in the way.
constexpr std::pair<std::string_view, std::string_view> kNoProposal[] = {
    {"MACRO", "no rule writes a CALM macro's head (.MACRO) from NEC's: write it by hand"},
    {"ENDM", "the end of a macro (CALM's .ENDMACRO) goes with its head: decide it with MACRO"},
};

/// "N statements in M files".
std::string countText(const WordUse& use) {
  return std::to_string(use.statements) + (use.statements == 1 ? " statement in " : " statements in ") +
         std::to_string(use.files) + (use.files == 1 ? " file" : " files");
}

/// The rule text padded, then "# ", what and the counts with the first names.
std::string proposalLine(const WordUse& use, std::string_view rule, std::string_view what) {
  std::string text = use.word + " " + std::string(rule);
  text.append(text.size() < 24 ? 24 - text.size() : 1, ' ');
  text += "# ";
  if (!what.empty()) text.append(what).append("; ");
  text += countText(use);
  for (size_t k = 0; k < use.names.first.size(); ++k) text += (k == 0 ? ": " : ", ") + use.names.first[k];
  if (use.names.more) text += ", ...";
  return text + "\n";
}

std::string ruleText(const WordRule& rule) {
  switch (rule.action) {
    case WordRule::Action::kKeep:
      return rule.word + " keep";
    case WordRule::Action::kComment:
      return rule.word + " comment";
    case WordRule::Action::kReplace: {
      std::string text = rule.word + " = " + rule.replacement;
      if (const std::string_view operands = operandsWord(rule.operands); !operands.empty())
        text.append(" ").append(operands);
      return text;
    }
  }
  return {};
}

/// The line of a word used: a typo's comment line, else the rule proposed (CALM's equivalent, a
/// control line made a comment, or the statement kept), or a comment line where none is.
std::string proposalText(const WordUse& use) {
  // A word one edit from one that KESTRAVO translates is a typo, it seems: no rule, so that the
  // list as written still fails on it; a rule the engineer writes still decides it.
  if (const std::string_view meant = vocabulary::likelyMeant(use.word, !use.names.first.empty());
      !meant.empty())
    return "# " + use.word + ": did you mean " + std::string(meant) + "?  # " + countText(use) + "\n";
  for (const Proposal& p : kProposals)
    if (use.word == p.word) return proposalLine(use, p.rule, p.what);
  for (const auto& [word, why] : kNoProposal)
    if (use.word == word) return "# " + use.word + ": " + std::string(why) + "  # " + countText(use) + "\n";
  if (use.word[0] == '$') return proposalLine(use, "comment", "a control line of NEC's assembler");
  // A word that KESTRAVO translates elsewhere (EQU behind a label) can have no rule.
  if (!vocabulary::ruleMayDecide(use.word))
    return "# " +
           proposalLine(use, "keep", "a word KESTRAVO translates where it belongs: it can have no rule");
  return proposalLine(use, "keep", "");
}

}  // namespace

std::string startingWordList(const words::WordList* given, std::vector<WordUse> uses) {
  // The list given, as it was (comments, order, spacing); else how to write one.
  std::string text = given != nullptr && !given->text().empty() ? given->text() : std::string(kListHead);
  if (text.back() != '\n') text += '\n';
  if (given != nullptr && given->text().empty() && !given->rules().empty()) {
    text += "\n# The rules of the list this translation had.\n";
    for (const WordRule& rule : given->rules()) text += ruleText(rule) + "\n";
  }
  std::stable_sort(uses.begin(), uses.end(),
                   [](const WordUse& a, const WordUse& b) { return a.statements > b.statements; });
  if (given != nullptr)
    text += uses.empty() ? "\n# No word was left as written in this translation.\n"
                         : "\n# The words left as written in this translation, the most frequent first.\n";
  else
    text += uses.empty() ? "\n# No word was left as written.\n"
                         : "\n# The words left as written, the most frequent first.\n";
  for (const WordUse& use : uses) text += proposalText(use);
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
  using vocabulary::inClass, vocabulary::kIdentByte, vocabulary::kLetterByte;
  const size_t dollar = source.find_first_not_of(" \t");
  if (dollar == std::string_view::npos || source[dollar] != '$') return {};
  std::string word = "$";
  constexpr size_t kLongestWord = vocabulary::kWordCapacity;  // a first word keeps 32 bytes
  for (size_t k = dollar + 1; k < source.size() && word.size() <= kLongestWord; ++k) {
    if (!inClass(source[k], word.size() == 1 ? kLetterByte : kIdentByte)) break;
    word += vocabulary::upperCased(source[k]);
  }
  return word.size() > 1 ? word : std::string();
}

}  // namespace kestravo
