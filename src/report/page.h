#pragma once

#include <cstddef>
#include <vector>

#include "report/totals.h"
#include "io/text_io.h"

namespace kestravo {

/// What the report shows of each file's flagged statements at most; all are in the SARIF.
struct ReportLimits {
  std::size_t statementsShown = 2000;      ///< in the page, over all files
  std::size_t statementsShownPerFile = 100;
};

/// Writes the report's page: one self-contained HTML file.
void writeHtml(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t, const ReportLimits& limits);

}  // namespace kestravo
