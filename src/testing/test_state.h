#pragma once

// For tests: a translator state with its output, console and findings in memory.
//
// Tested by: the tests that use it.

#include <memory>
#include <sstream>
#include <string>

#include "general/translator_state.h"
#include "io/text_io.h"

namespace kestravo {

/// A console, an output file and the porting report's records kept in memory, for a pass
/// under test.
struct MemoryOutputs {
  std::ostringstream consoleText;
  std::ostringstream outText;
  std::ostringstream findingsText;
  StreamSink consoleSink{consoleText};
  StreamSink outSink{outText};
  StreamSink findingsSink{findingsText};
  OutputBuffer console{&consoleSink, 1 << 16};
  OutputBuffer out{&outSink, 1 << 16};
  OutputBuffer findings{&findingsSink};

  std::string consoleOutput() {
    console.flush();
    return consoleText.str();
  }
  std::string fileOutput() {
    out.flush();
    return outText.str();
  }
  std::string findingsOutput() {
    findings.flush();
    return findingsText.str();
  }
};

/// A translator state whose console and output file are kept in memory.
struct TestState : MemoryOutputs {
  std::unique_ptr<general::TranslatorState> holder = std::make_unique<general::TranslatorState>();
  general::TranslatorState& st = *holder;

  explicit TestState(bool withSizes = true) {
    st.console = &console;
    st.outFile = &out;
    st.setDataSizes(withSizes);
  }
};

/// Replaces every "|" of a table text by a TAB, so tables can show TABs visibly.
inline std::string tabs(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '|') c = '\t';
  return s;
}

}  // namespace kestravo
