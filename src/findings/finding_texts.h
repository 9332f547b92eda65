#pragma once

// The English texts of the findings: a doubt's cause, with its stray byte and expression, and
// a fault's cause, with the word left as written and the word meant. The console, the page,
// the SARIF log and the starting word list say the same words; each text is written without
// building a string where it goes to a buffer.
//
// Tested by: totals_test.cpp; the fixtures' consoles and reports.

#include <string>
#include <string_view>

#include "findings/finding.h"
#include "io/text_io.h"

namespace kestravo {

/// The report's text for a doubt.
std::string_view doubtText(Doubt doubt);

/// The report's text for a record's doubt: its cause, the stray byte, and the expression.
std::string doubtMessage(const Finding& f);

/// Writes doubtMessage's text for a doubt, its stray byte and its expression, without building
/// a text.
void writeDoubtMessage(OutputBuffer& out, Doubt doubt, char stray, std::string_view expression);

/// The text of a fault's cause; word is the first word left as written, for
/// Cause::kUntranslatedWord and Cause::kLikelyTypo, and meant the word it is one edit from, for
/// the latter. Empty for Cause::kNone.
std::string causeText(Cause cause, std::string_view word, std::string_view meant = {});

/// Writes causeText without building a text.
void writeCause(OutputBuffer& out, Cause cause, std::string_view word, std::string_view meant = {});

}  // namespace kestravo
