#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/general_pass.h"
#include "testing/translate_text.h"

namespace kestravo {

/// One source statement through the whole pass, with and without data sizes, in the program's
/// core, the fast core and the general core.
/// Outputs are the output file's lines (marker lines included) joined by "\n"; "|" is a TAB.
struct StatementCase {
  const char* source;
  const char* output;
  const char* outputNoSizes = nullptr;  ///< under /N; nullptr: the same as output
};

inline std::string expectedLines(std::string_view lines) {
  std::string result;
  for (;;) {
    const size_t nl = lines.find('\n');
    result += tabs(lines.substr(0, nl)) + "\r\n";
    if (nl == std::string_view::npos) break;
    lines.remove_prefix(nl + 1);
  }
  return result;
}

inline void expectStatementCases(std::initializer_list<StatementCase> cases) {
  for (const StatementCase& c : cases) {
    for (bool sizes : {true, false}) {
      const char* expected = sizes || !c.outputNoSizes ? c.output : c.outputNoSizes;
      const PassOutput r = translateText(tabs(c.source) + "\r\n", sizes);
      EXPECT_EQ(r.file, expectedLines(expected)) << c.source << (sizes ? "" : " under /N");
      PassOptions options;
      options.withSizes = sizes;
      EXPECT_EQ(translateWithFastCore(tabs(c.source) + "\r\n", options).file, expectedLines(expected))
          << "fast core: " << c.source << (sizes ? "" : " under /N");
      EXPECT_EQ(translateWithGeneralCore(tabs(c.source) + "\r\n", options).file, expectedLines(expected))
          << "general core: " << c.source << (sizes ? "" : " under /N");
    }
  }
}

}  // namespace kestravo
