/*
 * Turns the text of a word list into rules, a line at a time: a line is cut into fields, the
 * fields are parsed into one rule, and the rule joins the list if its word has none yet. Failures
 * travel as strings, where empty means success, and the first one ends the reading with its line
 * number in front. One table of operand forms serves both directions, from word to form when
 * reading and from form to word for callers.
 */
#include "words/word_list_file.h"

#include <utility>

#include "calm/words.h"
#include "vocabulary/nec_words.h"
#include "vocabulary/word_bytes.h"

namespace kestravo {

namespace {

using vocabulary::inClass, vocabulary::kIdentByte, vocabulary::kLetterByte, vocabulary::upperCased;

/// The longest word a rule may name: a first word keeps its first 32 bytes.
constexpr size_t kLongestWord = vocabulary::kWordCapacity;

// A CR counts as a blank because lines are split at LF alone; otherwise "keep" before CR LF would
// not match.
bool isRuleBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// The blank-separated fields of a line up to its comment.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  const size_t comment = line.find('#');
  // The cut comes before the splitting, so a "#" inside a word ends it too: "A#B keep" leaves the
  // single field "A".
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isRuleBlank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !isRuleBlank(line[at])) ++at;
    // Blanks at the end of a line leave at equal to start; an empty field pushed here would make
    // "CPU keep " a rule of three fields, which is refused.
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

/// The word of a rule in capitals, or empty when it is no name (with "$" in front or not).
std::string ruleWord(std::string_view field) {
  const size_t from = !field.empty() && field[0] == '$' ? 1 : 0;
  // The size test comes first so that field[from] exists even for "" or a lone "$". The limit
  // leaves the "$" out, so a control word may take 33 bytes in all.
  if (field.size() <= from || field.size() - from > kLongestWord || !inClass(field[from], kLetterByte))
    return {};
  for (size_t k = from; k < field.size(); ++k)
    if (!inClass(field[k], kIdentByte)) return {};
  std::string word(field);
  for (char& c : word) c = upperCased(c);
  return word;
}

using Operands = words::WordRule::Operands;

/// The words that name the forms of a rule's operands.
constexpr std::pair<std::string_view, Operands> kOperandsForms[] = {{"expressions", Operands::kExpressions},
                                                                    {"file", Operands::kFile},
                                                                    {"names", Operands::kNames},
                                                                    {"bits", Operands::kBits}};

/// The form of a rule's operands named by word; false for none.
bool operandsForm(std::string_view word, words::WordRule::Operands& operands) {
  for (const auto& [name, form] : kOperandsForms)
    if (word == name) {
      operands = form;
      return true;
    }
  return false;
}

/// Reads one rule from the fields of a line; empty, or what was expected.
std::string parseRule(const std::vector<std::string_view>& fields, words::WordRule& rule) {
  rule.word = ruleWord(fields[0]);
  if (rule.word.empty())
    return "expected a word (a letter, then letters, digits, \"?\" and \"_\", at most 32; \"$\" in front "
           "for a control line) at the start of the rule";
  // Only exactly two fields match here; "TITLE keep it" falls through to the later branch that
  // names what is too much.
  if (fields.size() >= 2 && fields[1] == "keep" && fields.size() == 2) {
    rule.action = words::WordRule::Action::kKeep;
  } else if (fields.size() >= 2 && fields[1] == "comment" && fields.size() == 2) {
    rule.action = words::WordRule::Action::kComment;
  } else if (fields.size() >= 2 && fields[1] == "=") {
    if (fields.size() < 3) return "expected the word to write behind \"=\"";
    rule.action = words::WordRule::Action::kReplace;
    rule.replacement = fields[2];
    // With three fields the operands keep their default; with four, operandsForm sets them as part
    // of the test.
    if (fields.size() > 4 || (fields.size() == 4 && !operandsForm(fields[3], rule.operands)))
      return "expected nothing, \"expressions\", \"names\", \"bits\" or \"file\" behind the word to write";
  } else if (fields.size() >= 2 && (fields[1] == "keep" || fields[1] == "comment")) {
    return "expected nothing behind \"" + std::string(fields[1]) + "\"";
  } else {
    return "expected \"keep\", \"comment\" or \"= WORD\" behind " + std::string(fields[0]);
  }
  // Control words skip this test. It follows the checks of form, so "MOV drop" is refused for its
  // form first.
  if (rule.word[0] != '$' && !vocabulary::ruleMayDecide(rule.word))
    return rule.word +
           " is translated by KESTRAVO; a rule decides only a word that is left as written, PUBLIC, "
           "or CSEG and DSEG without a name";
  if (!rule.replacement.empty() && rule.replacement[0] == '.' &&
      !calm::isPseudoInstruction(rule.replacement)) {
    std::string failure = std::string(rule.replacement) + " is none of CALM's pseudo-instructions";
    if (const std::string_view near = calm::pseudoInstructionNear(rule.replacement); !near.empty())
      failure.append("; did you mean ").append(near).append("?");
    return failure;
  }
  return {};
}

}  // namespace

std::string_view operandsWord(words::WordRule::Operands operands) {
  for (const auto& [name, form] : kOperandsForms)
    if (form == operands) return name;
  return {};
}

std::string readWordList(std::string_view text, words::WordList& list) {
  // After a failure the list holds the rules of the lines before it, so the result must be checked
  // before the list is used.
  list = {};
  list.setText(std::string(text));
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 on a last line without LF, and the loop would
    // never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.empty()) continue;
    words::WordRule rule;
    rule.line = lineNumber;
    const std::string failure = parseRule(fields, rule);
    if (!failure.empty()) return std::to_string(lineNumber) + ": " + failure;
    // Both words are in capitals by now, so "cpu" and "CPU" collide.
    if (const words::WordRule* earlier = list.find(rule.word))
      return std::to_string(lineNumber) + ": " + rule.word + " has a rule already, on line " +
             std::to_string(earlier->line);
    list.add(std::move(rule));
  }
  return {};
}

}  // namespace kestravo
