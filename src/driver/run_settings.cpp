/*
 * Carries the command line's switches into a translator state in two steps, and writes the closing
 * summary lines. switchesOf gathers them in a TranslationSwitches, which configure then copies
 * into the state, so a new switch has to be added in both.
 */
#include "driver/run_settings.h"

namespace kestravo {

TranslationSwitches switchesOf(const CommandLine& cl, const words::WordList* words) {
  TranslationSwitches switches;
  switches.dataSizes = !cl.noDataSizes;
  switches.echoSource = cl.echoSource;
  switches.locatedReports = cl.locatedReports;
  switches.warnings = cl.warnings;
  switches.progressStars = !cl.quiet;
  switches.headerLines = !cl.noHeader;
  switches.outputExtension = cl.outputExtension;
  switches.keepSourceExtension = cl.keepSourceExtension;
  // Only the pointer is kept: the list must outlive the switches and each state configured from
  // them.
  switches.words = words;
  return switches;
}

void configure(general::TranslatorState& st, const TranslationSwitches& switches) {
  st.setDataSizes(switches.dataSizes);
  st.echoSource = switches.echoSource;
  st.locatedReports = switches.locatedReports;
  st.warnings = switches.warnings;
  st.progressStars = switches.progressStars;
  st.headerLines = switches.headerLines;
  st.outputExtension = switches.outputExtension;
  st.keepSourceExtension = switches.keepSourceExtension;
  st.words = switches.words;
}

// Does not flush: the text stays in con until its block fills or flush() is called.
void writeSummary(OutputBuffer& con, std::int64_t lines, std::int64_t errors) {
  con.write("Source lines / errors: ");
  con.writeNumber(lines);
  con.write(" / ");
  con.writeNumber(errors);
  con.write("\r\n");
}

void writeBatchSummary(OutputBuffer& con, std::int64_t files, std::int64_t lines, std::int64_t errors) {
  con.write("Files / source lines / errors: ");
  con.writeNumber(files);
  con.write(" / ");
  con.writeNumber(lines);
  con.write(" / ");
  con.writeNumber(errors);
  con.write("\r\n");
}

}  // namespace kestravo
