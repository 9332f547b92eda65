#pragma once

#include <sstream>
#include <string>

#include "driver/pass.h"
#include "testing/test_state.h"

namespace kestravo {

/// The output file and console of a pass over `input`, run in memory.
struct PassOutput {
  std::string file;    ///< without the five header lines
  std::string header;  ///< the five header lines
  std::string console;
  long long lines = 0;
  long long errors = 0;
};

inline PassOutput translateText(const std::string& input, bool withSizes = true, bool echo = false) {
  TestState t(withSizes);
  t.st.echoSource = echo;
  std::istringstream in(input);
  auto reader = std::make_unique<LineReader>(in);
  translateFile(t.st, *reader);
  PassOutput result;
  std::string all = t.fileOutput();
  size_t cut = 0;
  for (int k = 0; k < 5 && cut != std::string::npos; ++k) cut = all.find("\r\n", cut) + 2;
  result.header = all.substr(0, cut);
  result.file = all.substr(cut);
  result.console = t.consoleOutput();
  result.lines = t.st.lineCount;
  result.errors = t.st.errCount;
  return result;
}

/// Joins lines with CR LF, each line ended; "|" in a line stands for a TAB.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) s += tabs(l) + "\r\n";
  return s;
}

}  // namespace kestravo
