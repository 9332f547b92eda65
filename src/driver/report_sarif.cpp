/*
 * Streams the findings of the translated files into one SARIF 2.1.0 log, as JSON text written
 * piece by piece. writeSarif first lists the rules of kRules, then reads each file's findings back
 * through a SpoolReader and hands what it finds to writeResult, which takes index and level from
 * the same table. The run's totals close the log. One comma flag runs through the results of all
 * files.
 */
#include "driver/report_sarif.h"

#include <cstdlib>
#include <string>

#include "driver/report_escape.h"
#include "general/report.h"

#ifndef KESTRAVO_VERSION
// Must be a string literal, because writeSarif joins it to the literals on either side of it.
#define KESTRAVO_VERSION "0.0.0"
#endif

namespace kestravo {

namespace {
// The rules of the SARIF log: the three error numbers, the doubtful operand, the statement
// left as written.
struct Rule {
  // Results are matched to their rule by this text. Where text is null it must be a decimal
  // number, since writeSarif converts it back to look up the message.
  const char* id;
  const char* name;
  const char* text;  ///< null for an error number: its text is the console's
  const char* level;
};
// The order is part of the output: the rules array is written in it and each result's ruleIndex
// counts in it, so "46" is index 2 in both. Every id given to writeResult needs a row here.
constexpr Rule kRules[] = {
    {"2", "CharacterConstantNotClosed", nullptr, "error"},
    {"42", "CommaExpected", nullptr, "error"},
    {"46", "EndOfStatementExpected", nullptr, "error"},
    {"doubtful-operand", "DoubtfulOperand",
     "translated, but an operand that takes a value or an address holds no valid expression", "warning"},
    {"left-as-written", "LeftAsWritten", "a statement whose first word is not translated, left as written", "note"},
};

// Compares the ids as text, so "42" gives 1; an id without a row gives -1.
int ruleIndex(std::string_view id) {
  for (int k = 0; k < static_cast<int>(std::size(kRules)); ++k)
    if (id == kRules[k].id) return k;
  return -1;
}

void writeResult(OutputBuffer& out, bool& first, std::string_view ruleId, std::string_view message,
                 const std::string& uri, const Finding& f, int column) {
  // The comma goes before a result, not after it, because JSON allows none behind the last
  // element.
  out.write(first ? "\n" : ",\n");
  first = false;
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
  out.writeNumber(column);
  out.write(", \"snippet\": {\"text\": ");
  writeJsonString(out, f.source);
  out.write("}}}}]}");
}

}  // namespace

void writeSarif(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t) {
  out.write("{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n");
  out.write("  \"runs\": [\n    {\n      \"tool\": {\"driver\": {\"name\": \"KESTRAVO\", \"version\": \"" KESTRAVO_VERSION "\",\n");
  out.write("        \"rules\": [");
  for (size_t k = 0; k < std::size(kRules); ++k) {
    out.write(k == 0 ? "\n" : ",\n");
    out.write("          {\"id\": ");
    writeJsonString(out, kRules[k].id);
    out.write(", \"name\": ");
    writeJsonString(out, kRules[k].name);
    out.write(", \"shortDescription\": {\"text\": ");
    // For the row "42" the text is null, so the message is that of error number 42.
    writeJsonString(out, kRules[k].text != nullptr ? std::string_view(kRules[k].text)
                                                   : general::errorText(std::atoi(kRules[k].id)));
    out.write("}, \"defaultConfiguration\": {\"level\": \"");
    out.write(kRules[k].level);
    out.write("\"}}");
  }
  out.write("]}},\n      \"results\": [");
  // Declared outside the file loop, so that files without findings leave no stray comma between
  // the results of others.
  bool first = true;
  for (const ReportedFile& file : files) {
    const std::string uri = uriOf(file.path);
    SpoolReader reader(file);
    Finding f;
    while (reader.next(f)) {
      // The three tests are independent: a finding with both an error and a doubtful operand gives
      // two results on the same line, each with its own column.
      if (f.errNo != 0)
        writeResult(out, first, std::to_string(f.errNo), general::errorText(f.errNo), uri, f, f.errCol);
      if (f.doubt != Doubt::kNone) writeResult(out, first, "doubtful-operand", doubtMessage(f), uri, f, doubtColumn(f));
      if (f.leftAsWritten()) {
        std::string message(f.word);
        message.append(" is not translated; the statement is left as written");
        writeResult(out, first, "left-as-written", message, uri, f, wordColumn(f.source));
      }
    }
  }
  out.write(first ? "],\n" : "\n      ],\n");
  out.write("      \"properties\": {\"files\": ");
  out.writeNumber(static_cast<long long>(files.size()));
  out.write(", \"sourceLines\": ");
  out.writeNumber(t.lines);
  out.write(", \"statementsTranslated\": ");
  // Statements left as written are taken off the total: 120 statements with 5 left give 115.
  out.writeNumber(t.statements - t.left);
  out.write(", \"faults\": ");
  out.writeNumber(t.faults);
  out.write(", \"leftAsWritten\": ");
  out.writeNumber(t.left);
  out.write(", \"doubtfulTranslations\": ");
  out.writeNumber(t.doubtful);
  out.write("}\n    }\n  ]\n}\n");
}

}  // namespace kestravo
