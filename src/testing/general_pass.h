#pragma once

#include <memory>
#include <string>

#include "fast/fast_core.h"
#include "general/pass.h"
#include "testing/translate_text.h"

namespace kestravo {

/// The serial pass of the reference core over input in memory, in the form of
/// translateTextWith, so that the two compare field by field.
inline PassOutput translateWithGeneralCore(const std::string& input, const PassOptions& options,
                                           bool fastCore = false) {
  MemoryOutputs io;
  auto holder = std::make_unique<general::TranslatorState>();
  general::TranslatorState& st = *holder;
  st.console = &io.console;
  st.outFile = &io.out;
  st.setDataSizes(options.withSizes);
  st.echoSource = options.echo;
  st.locatedReports = options.located;
  st.progressStars = options.stars;
  st.inputName = "in.asm";
  if (options.report) st.findings = &io.findings;
  MemorySource in(input);
  static thread_local MemorySource none{{}};
  static thread_local LineReader reader(none);
  reader.restart(in);
  const general::PassResult result = fastCore ? fast::translateFile(st, reader) : general::translateFile(st, reader);
  PassOutput r;
  splitOutputFile(io.fileOutput(), r);
  r.console = io.consoleOutput();
  r.lines = st.lineCount;
  r.errors = st.errCount;
  r.result = static_cast<PassResult>(result);
  r.findings = io.findingsOutput();
  return r;
}

}  // namespace kestravo

namespace kestravo {

/// The serial pass of the fast core (with the general core behind it) over input in memory.
inline PassOutput translateWithFastCore(const std::string& input, const PassOptions& options) {
  return translateWithGeneralCore(input, options, true);
}

}  // namespace kestravo
