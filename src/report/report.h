#pragma once

// The porting report written at the end of a run: the page, the SARIF log and the starting
// word list, each put in place only when complete.
//
// Tested by: the report fixtures (tests/fixtures/report_*).

#include <string>
#include <vector>

#include "report/page.h"
#include "report/spool.h"

namespace kestravo {

/// The name of the report's two files without their extensions: NAME of --report NAME, with a
/// trailing .html or .sarif taken off.
std::string reportBaseName(const std::string& name);

/// Writes NAME.html and NAME.sarif for the files, in their order, each put in place only when
/// complete. Empty on success, else the failure's message (nothing of the report is left).
std::string writeReport(const std::string& baseName, const std::vector<ReportedFile>& files,
                        const words::WordList* words = nullptr, const ReportLimits& limits = {});

}  // namespace kestravo
