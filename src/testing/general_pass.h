#pragma once

// For tests: the general core alone over a source, and what it knows (a word it translates).
//
// Tested by: the tests that use it (word_list_file_test.cpp, the differential test).

#include <cstdint>
#include <string>
#include <string_view>

#include "fast/fast_core.h"
#include "general/dispatch.h"
#include "testing/translate_text.h"

namespace kestravo {

/// The serial pass of the general core alone over input in memory.
inline PassOutput translateWithGeneralCore(const std::string& input, const PassOptions& options) {
  return translateTextWith(input, options, nullptr, Core::kGeneral);
}

/// The serial pass of the fast core (with the general core behind it) over input in memory.
inline PassOutput translateWithFastCore(const std::string& input, const PassOptions& options) {
  return translateTextWith(input, options);
}

/// Whether the line is a directive line: its word (behind a label, if any) is no word that
/// the program translates, and no definition (NAME EQU ...) follows it; or it is a control
/// line ("$" and a word).
inline bool isDirectiveLine(std::string_view line) {
  const auto blank = [&](size_t k) { return k < line.size() && (line[k] == ' ' || line[k] == '\t'); };
  const auto letter = [&](size_t k) {
    return k < line.size() && ((line[k] >= 'A' && line[k] <= 'Z') || (line[k] >= 'a' && line[k] <= 'z'));
  };
  const auto wordAt = [&](size_t& k) {
    std::string word;
    for (; k < line.size() &&
           (letter(k) || (line[k] >= '0' && line[k] <= '9') || line[k] == '_' || line[k] == '?');
         ++k)
      word += static_cast<char>(line[k] >= 'a' && line[k] <= 'z' ? line[k] - 32 : line[k]);
    return word;
  };
  size_t k = 0;
  while (blank(k)) ++k;
  if (k < line.size() && line[k] == '$') return true;
  if (!letter(k)) return false;
  std::string word = wordAt(k);
  if (k < line.size() && line[k] == ':') {
    for (++k; blank(k);) ++k;
    if (!letter(k)) return false;
    word = wordAt(k);
  } else {
    size_t behind = k;
    while (blank(behind)) ++behind;
    const std::string second = wordAt(behind);
    if (second == "EQU" || second == "SET" || second == "CSEG" || second == "DSEG") return false;
  }
  return !vocabulary::isTranslatedWord(word);
}

/// Whether the fast core translated every line of input itself when it should have: a
/// directive line where no doubts are wanted; or a line in which the general core finds
/// nothing for the porting report (no fault, no first word without a row, no doubtful
/// operand), with no quote and no more than 16 HIGH or LOW in all. A fast core that handed
/// such lines to the general core would give the right bytes, only slowly, and would hide its
/// own faults behind the general core's output. Returns what is wrong, or an empty text.
inline std::string checkFastCoreTakes(const std::string& input, const PassOptions& options) {
  const bool oneLine = input.find('\n') + 1 == input.size();
  if (oneLine && options.words == nullptr && !options.report && !options.warnings && isDirectiveLine(input)) {
    const std::int64_t before = fast::linesHandedOn();
    translateWithFastCore(input, options);
    return fast::linesHandedOn() == before ? std::string() : "a directive line handed to the general core";
  }
  if (input.find('\'') != std::string::npos) return {};
  std::string upper = input;
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  size_t words = 0;
  for (const char* word : {"HIGH", "LOW"})
    for (size_t at = 0; (at = upper.find(word, at)) != std::string::npos; ++at) ++words;
  if (words > 16) return {};
  PassOptions reported = options;
  reported.report = true;
  if (!translateWithGeneralCore(input, reported).findings.empty()) return {};
  const std::int64_t before = fast::linesHandedOn();
  translateWithFastCore(input, options);
  const std::int64_t handed = fast::linesHandedOn() - before;
  return handed == 0 ? std::string() : std::to_string(handed) + " clean lines handed to the general core";
}

}  // namespace kestravo
