#pragma once

#include <vector>

#include "report/totals.h"
#include "io/text_io.h"

namespace kestravo {

/// Writes the SARIF 2.1.0 log of the files' findings.
void writeSarif(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t);

}  // namespace kestravo
