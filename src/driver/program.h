#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

/// The console the program talks to.
struct ConsoleStreams {
  std::istream& in;   ///< answers to the prompts
  std::ostream& out;  ///< banner, prompts, reports, summary
  std::ostream& err;  ///< messages of a run that fails
  bool isTerminal = false;     ///< out is a terminal: stars and reports are shown at once
  bool errIsTerminal = false;  ///< err is a terminal
};

/// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitStatementErrors = 1;  ///< with /E: a line had an error
constexpr int kExitFailure = 2;
/// The reader of standard output or of the console has gone away: end quietly, as the
/// signal for a broken pipe would (the entry re-raises it where there is one).
constexpr int kExitBrokenPipe = 141;

/// The system's text for an error number; a general one for 0.
std::string reasonText(int errorNumber);

/// The status of a run whose console could not be written: quiet for a reader that has gone
/// away, else told on err with the reason.
int consoleFailed(int errorNumber, std::ostream& err);

/// The status of a run that memory ran out for, told on err, naming the input when one is open.
int outOfMemory(std::ostream& err, std::string_view inputName = {});

/// The number of threads to translate with: jobs, or one for each core when jobs is 0.
int workerCount(int jobs);

/// Runs the whole program on the arguments (without the program name); returns the exit status.
int runProgram(const std::vector<std::string_view>& args, ConsoleStreams console);

}  // namespace kestravo
