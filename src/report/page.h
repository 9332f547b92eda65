#pragma once

// The porting report's page (NAME.html): one self-contained file, the totals, the words left
// as written and the rules that decided them, each finding with its source and translation.
// A page over many files stays within its limits and says what it left out.
//
// Tested by: the fixture report_tree (the whole page) and the other report fixtures (its
// main part); tests/report/report_page_test.mjs (in a browser).

#include <cstddef>
#include <vector>

#include "io/text_io.h"
#include "report/totals.h"

namespace kestravo {

/// What the report shows of each file's flagged statements at most; all are in the SARIF.
struct ReportLimits {
  std::size_t statementsShown = 2000;  ///< in the page, over all files
  std::size_t statementsShownPerFile = 100;
};

/// Writes the report's page: one self-contained HTML file.
void writeHtml(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t,
               const ReportLimits& limits);

}  // namespace kestravo
