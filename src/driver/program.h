#pragma once

#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

namespace kestravo {

/// The console the program talks to.
struct ConsoleStreams {
  std::istream& in;   ///< answers to the prompts
  std::ostream& out;  ///< banner, prompts, reports, summary
  std::ostream& err;  ///< messages of a run that fails
  bool isTerminal = false;
};

/// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitStatementErrors = 1;  ///< with /E: a line had an error
constexpr int kExitFailure = 2;

/// Runs the whole program on the arguments (without the program name); returns the exit status.
int runProgram(const std::vector<std::string_view>& args, ConsoleStreams console);

}  // namespace kestravo
