#pragma once

// The porting report's SARIF log (NAME.sarif): a result for each finding, with its rule,
// message, place (columns in code points) and snippet.
//
// Tested by: tests/report/validate_sarif.mjs (against the official schema); the report
// fixtures.

#include <vector>

#include "io/text_io.h"
#include "report/totals.h"

namespace kestravo {

/// Writes the SARIF 2.1.0 log of the files' findings.
void writeSarif(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t);

}  // namespace kestravo
