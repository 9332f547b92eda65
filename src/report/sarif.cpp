/*
 * Writes the findings as a SARIF 2.1.0 log, piece by piece into the output buffer, without
 * building a JSON tree first. writeSarif lays out one run in a fixed order: the tool with its
 * rules, the results of the files in their given order, then the totals. The table kRules ties the
 * parts together: writeTool writes it out as the rule list, and writeResult looks up a finding's
 * rule in it for the index and the level. The helpers write their own commas and closing brackets,
 * so the JSON is well formed only when they run in this order.
 */
#include "report/sarif.h"

#include <string>

#include "findings/finding_texts.h"
#include "report/escape.h"
#include "version.h"

#ifndef KESTRAVO_README_URI
// A definition made before this point wins. It has to be a string literal, since writeTool takes a
// string_view of it.
#define KESTRAVO_README_URI ""
#endif

namespace kestravo {

namespace {

// The rules of the SARIF log: the three error numbers, the doubtful translation, the statement
// left as written, and (last, only with a word list) the statement that the word list decided.
// Each says what it means and what to do.
struct Rule {
  // What a result's ruleId must match exactly. For a fault that is the error number in decimal,
  // because writeResult makes the id with std::to_string.
  const char* id;
  const char* name;
  // Written twice: as the rule's default level and again in each result of that rule. It goes out
  // without escaping, so it must stay a plain word.
  const char* level;
  const char* brief;
  const char* full;
  const char* help;
};
// A row's position here is the ruleIndex in the results, so the order of the rows must match the
// order that writeTool writes. The word-list row has to stay last: leaving it out then moves no
// other row, and the indexes 0 to 4 hold with or without a word list.
constexpr Rule kRules[] = {
    {"2", "CharacterConstantNotClosed", "error", "character constant not closed",
     "A quote opens a character constant, and the line ends in it. The statement is translated and marked.",
     "Close the constant: a character constant is one character between quotes ('A'; '''' for the quote "
     "itself)."},
    {"42", "CommaExpected", "error", "comma expected",
     "A statement that takes two operands has no comma between them: the second operand is missing, or a "
     "blank "
     "ended the first. The statement is translated and marked.",
     "Write both operands, parted by a comma (MOV A,@HL)."},
    {"46", "EndOfStatementExpected", "error", "end of statement expected",
     "Something other than a comment follows the statement. The message names the cause: a first word that "
     "is not "
     "translated, with an operand behind it (one a single edit from a word that KESTRAVO translates is a "
     "typo, it "
     "seems, and the message asks whether that word was meant); a blank inside an operand, where the operand "
     "ends; "
     "a name that begins "
     "with ?, _ or @; a $ control line; more operands than the statement takes.",
     "Mend the statement as its cause says: write an operand without blanks, rename a label to begin with a "
     "letter, "
     "put a directive that is not translated into its CALM form by hand (or remove it), and take a control "
     "line's "
     "work to the CALM tools."},
    {"doubtful-operand", "DoubtfulTranslation", "warning", "translated, but cannot be what the author meant",
     "The statement is translated without a fault, but the mechanical rules read it otherwise than NEC does, "
     "or an "
     "operand that takes a value or an address holds no valid expression: an empty one, a byte that no "
     "expression "
     "holds, an operator at its end, NEC bit notation left in a value, a string without its closing quote, "
     "\"$\" read "
     "as the short-branch prefix, SEL without a bank number, "
     "@H+ without a bit number, PUBLIC made a comment (its names are not exported). Or the CALM written, "
     "read back, is not well formed: a mnemonic that CALM does not "
     "have, an operand it does not take, a port that is not a PORTn name, a digit that its radix does not "
     "have, a "
     "quoted text of more than one character, a second bit number, a word where an operator belongs, "
     "parentheses "
     "that do not pair up, a register, a pair or a value whose width does not fit the instruction's size.",
     "Check the CALM line against the NEC one and write it by hand where the message says what was meant; "
     "most "
     "come from a typo or a form that NEC does not have, and the CALM assembler would stop on most of them."},
    {"left-as-written", "LeftAsWritten", "note",
     "a statement whose first word is not translated, left as written",
     "The first word is neither a mnemonic or directive that KESTRAVO translates nor a definition: an "
     "assembler "
     "directive of NEC's tools (TITLE, EXTRN, cpu, assume, include) or a macro's name. The statement stands "
     "in the "
     "output as in the source.",
     "Decide what the word becomes in the CALM toolchain: a directive of its own, a comment, or the same "
     "macro."},
    {"word-list", "DecidedByTheWordList", "note", "a statement whose first word the word list decides",
     "The first word is one that KESTRAVO leaves as written, and a rule of the word list (--words) decided "
     "what "
     "it becomes: the statement kept as written, made a comment line, or given another word. It is no fault.",
     "Nothing to do, unless the rule itself is to change: the message names its line in the word list."},
};

// Position of the rule in kRules, or -1 when no row has this id. writeResult also takes the level
// from that position, so a new kind of finding needs its row in kRules first.
int ruleIndex(std::string_view id) {
  for (int k = 0; k < static_cast<int>(std::size(kRules)); ++k)
    if (id == kRules[k].id) return k;
  return -1;
}

// Writes one rule object without a comma or line break around it; the caller parts the rules. The
// texts go through writeJsonString, which adds the quotes and escapes those inside, as in the "$"
// of the doubtful-operand text.
void writeRule(OutputBuffer& out, const Rule& rule) {
  out.write("          {\"id\": ");
  writeJsonString(out, rule.id);
  out.write(", \"name\": ");
  writeJsonString(out, rule.name);
  out.write(",\n           \"shortDescription\": {\"text\": ");
  writeJsonString(out, rule.brief);
  out.write("},\n           \"fullDescription\": {\"text\": ");
  writeJsonString(out, rule.full);
  out.write("},\n           \"help\": {\"text\": ");
  writeJsonString(out, rule.help);
  out.write("},\n           \"defaultConfiguration\": {\"level\": \"");
  out.write(rule.level);
  out.write("\"}}");
}

void writeTool(OutputBuffer& out, bool withWordList) {
  // The version is joined to the literal at compile time and is not escaped, so it must be a
  // string literal with no quote or backslash in it.
  out.write("      \"tool\": {\"driver\": {\"name\": \"KESTRAVO\", \"version\": \"" KESTRAVO_VERSION "\",\n");
  // The property is left out altogether when there is no URI, rather than written with an empty
  // value.
  if (std::string_view(KESTRAVO_README_URI).size() > 0) {
    out.write("        \"informationUri\": ");
    writeJsonString(out, KESTRAVO_README_URI);
    out.write(",\n");
  }
  out.write("        \"rules\": [");
  for (size_t k = 0; k < std::size(kRules); ++k) {
    if (!withWordList && std::string_view(kRules[k].id) == "word-list") continue;
    // The test on k is enough to place the commas, since the row that may be skipped is the last
    // and never the first.
    out.write(k == 0 ? "\n" : ",\n");
    writeRule(out, kRules[k]);
  }
  out.write("]}},\n");
}

/// The result of one flagged statement: its fault (a statement left as written with a fault
/// gives the fault, with that as its cause), else its doubt, else the word left as written.
void writeResult(OutputBuffer& out, const std::string& uri, const Finding& f) {
  // A finding with none of the first three marks counts as decided by the word list. Such findings
  // may come only when handledByRule is not empty, or index 5 would point past the rules written.
  const std::string ruleId = f.errNo != 0              ? std::to_string(f.errNo)
                             : f.doubt != Doubt::kNone ? std::string("doubtful-operand")
                             : f.leftAsWritten()       ? std::string("left-as-written")
                                                       : std::string("word-list");
  // Tests the same conditions in the same order as ruleId above; change both together, or a result
  // gets one rule's id with another's message.
  const std::string message = f.errNo != 0              ? faultMessage(f)
                              : f.doubt != Doubt::kNone ? doubtMessage(f)
                              : f.leftAsWritten()       ? leftMessage(f)
                                                        : handledMessage(f);
  // For example, errNo 42 gives the id "42", index 1 and level "error", even if the finding has a
  // doubt as well.
  const int index = ruleIndex(ruleId);
  out.write("        {\"ruleId\": ");
  writeJsonString(out, ruleId);
  out.write(", \"ruleIndex\": ");
  out.writeNumber(index);
  out.write(", \"level\": \"");
  out.write(kRules[index].level);
  out.write("\", \"message\": {\"text\": ");
  writeJsonString(out, message);
  out.write("},\n          \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": ");
  writeJsonString(out, uri);
  out.write("}, \"region\": {\"startLine\": ");
  out.writeNumber(f.line);
  out.write(", \"startColumn\": ");
  // The column is converted against the same text that is written as the snippet, which keeps it
  // true to the columnKind that writeSarif declares.
  out.writeNumber(codePointColumn(f.source, findingColumn(f)));
  out.write(", \"snippet\": {\"text\": ");
  writeJsonString(out, f.source);
  out.write("}}}}]}");
}

// Writes the run's totals as counted beforehand in t; nothing is counted here but the files. It is
// the last member of the run, so no comma follows its closing brace.
void writeProperties(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t) {
  out.write("      \"properties\": {\"files\": ");
  out.writeNumber(static_cast<long long>(files.size()));
  out.write(", \"sourceLines\": ");
  out.writeNumber(t.lines);
  out.write(", \"statementsTranslated\": ");
  out.writeNumber(t.translated());
  out.write(", \"faults\": ");
  out.writeNumber(t.faults);
  out.write(", \"leftAsWritten\": ");
  out.writeNumber(t.left);
  out.write(", \"doubtfulTranslations\": ");
  out.writeNumber(t.doubtful);
  if (!t.handledByRule.empty()) {
    // The word list's rules: how many statements each decided (those that decided none, 0).
    out.write(", \"handledByWordList\": ");
    out.writeNumber(t.handled);
    out.write(", \"wordListRules\": {");
    bool first = true;
    for (const auto& [word, n] : t.handledByRule) {
      out.write(first ? "" : ", ");
      first = false;
      writeJsonString(out, word);
      out.write(": ");
      out.writeNumber(n);
    }
    out.write("}");
  }
  out.write("}\n");
}

}  // namespace

// Expects t to be counted from these same files, as writeReport does before the call. Write errors
// are not looked at here; the caller finds them when it flushes the buffer.
void writeSarif(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t) {
  out.write(
      "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n");
  out.write("  \"runs\": [\n    {\n");
  writeTool(out, !t.handledByRule.empty());
  // Columns count Unicode code points of the line as the snippet holds it.
  out.write("      \"columnKind\": \"unicodeCodePoints\",\n      \"results\": [");
  // Declared outside the loop over the files, so that a comma also parts the last result of one
  // file from the first of the next, and files without findings leave no stray comma.
  bool first = true;
  for (const ReportedFile& file : files) {
    const std::string uri = uriOf(file.path);
    SpoolReader reader(file);
    Finding f;
    // One Finding is refilled for each result and written at once, so the findings are not
    // gathered in memory here.
    while (reader.next(f)) {
      out.write(first ? "\n" : ",\n");
      first = false;
      writeResult(out, uri, f);
    }
  }
  // With no result at all the bracket closes on the same line, giving an empty array; otherwise it
  // goes on a line of its own after the last result.
  out.write(first ? "],\n" : "\n      ],\n");
  writeProperties(out, files, t);
  out.write("    }\n  ]\n}\n");
}

}  // namespace kestravo
