#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/general_pass.h"
#include "testing/translate_text.h"

namespace kestravo {

/// One source statement through the whole pass, with and without data sizes, in the fast core
/// (the program's) and the general core.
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

/// One statement (and the lines that it writes, "|" for a TAB) through both cores: the
/// program's (the fast core) and the general core alone; the fast core must take it itself
/// when it is clean.
inline void expectStatement(const std::string& source, const std::string& output,
                            const std::string& outputNoSizes) {
  for (bool sizes : {true, false}) {
    const std::string expected = expectedLines(sizes ? output : outputNoSizes);
    const std::string input = tabs(source) + "\r\n";
    const char* mode = sizes ? "" : " under /N";
    PassOptions options;
    options.withSizes = sizes;
    EXPECT_EQ(translateWithFastCore(input, options).file, expected) << "fast core: " << source << mode;
    EXPECT_EQ(translateWithGeneralCore(input, options).file, expected) << "general core: " << source << mode;
    EXPECT_EQ(checkFastCoreTakes(input, options), "") << source << mode;
  }
}

inline void expectStatementCases(std::initializer_list<StatementCase> cases) {
  for (const StatementCase& c : cases)
    expectStatement(c.source, c.output, c.outputNoSizes ? c.outputNoSizes : c.output);
}

}  // namespace kestravo
