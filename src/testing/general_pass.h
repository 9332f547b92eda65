#pragma once

#include <cstdint>
#include <string>

#include "fast/fast_core.h"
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

/// Whether the fast core translated every line of input itself when it should have: when the
/// general core finds nothing for the porting report in it (no fault, no first word without a
/// row, no doubtful operand), it holds no quote and no more than 16 HIGH or LOW in all. A
/// fast core that handed such lines to the general core would give the right bytes, only
/// slowly, and would hide its own faults behind the general core's output. Returns what is
/// wrong, or an empty text.
inline std::string checkFastCoreTakes(const std::string& input, const PassOptions& options) {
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
