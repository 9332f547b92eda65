#include "report/report.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "io/output_file.h"
#include "report/page.h"
#include "report/sarif.h"
#include "report/words.h"

namespace kestravo {

std::string reportBaseName(const std::string& name) {
  for (std::string_view ext : {".html", ".sarif"})
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
      return name.substr(0, name.size() - ext.size());
  return name;
}

namespace {

/// Writes one file of the report through the writer given; empty, or the failure's message.
template <typename Write>
std::string writeOne(OutputFile& file, const std::string& name, Write write) {
  if (!file.open(name)) return "cannot write report " + name + ": " + std::strerror(file.errorNumber());
  FileSink sink(file.file());
  OutputBuffer out(&sink);
  write(out);
  if (!out.flush())
    return "cannot write report " + name + ": " +
           std::strerror(out.errorNumber() != 0 ? out.errorNumber() : EIO);
  return {};
}

}  // namespace

std::string writeReport(const std::string& baseName, const std::vector<ReportedFile>& files,
                        const words::WordList* words, const ReportLimits& limits) {
  for (const ReportedFile& f : files)
    if (f.spool != nullptr && f.spool->failed())
      return "cannot keep the report's findings: " +
             std::string(std::strerror(f.spool->errorNumber() != 0 ? f.spool->errorNumber() : EIO));
  bool readFailed = false;
  const Totals totals = countAll(files, words, readFailed);
  if (readFailed) return "cannot read back the report's findings";
  // The report's folder is made when missing, as -o makes its own; where it cannot be, the
  // report cannot be written and says why below.
  const std::filesystem::path folder = std::filesystem::path(baseName).parent_path();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  OutputFile html;
  OutputFile sarif;
  OutputFile wordList;
  std::string failure =
      writeOne(html, baseName + ".html", [&](OutputBuffer& out) { writeHtml(out, files, totals, limits); });
  if (failure.empty())
    failure =
        writeOne(sarif, baseName + ".sarif", [&](OutputBuffer& out) { writeSarif(out, files, totals); });
  if (failure.empty())
    failure = writeOne(wordList, baseName + ".words",
                       [&](OutputBuffer& out) { writeWordList(out, totals, words); });
  if (!failure.empty()) return failure;  // the temporaries go with the OutputFiles
  // All are complete: put them in place.
  if (!html.commit())
    return "cannot write report " + baseName + ".html: " + std::strerror(html.errorNumber());
  if (!sarif.commit())
    return "cannot write report " + baseName + ".sarif: " + std::strerror(sarif.errorNumber());
  if (!wordList.commit())
    return "cannot write report " + baseName + ".words: " + std::strerror(wordList.errorNumber());
  return {};
}

}  // namespace kestravo
