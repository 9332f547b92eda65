#pragma once

// How a run ends: the console it talks to, its exit statuses, and the messages of a run that
// fails (the system's reason, a console that went away, memory that ran out).
//
// Tested by: tests/e2e/hostile_test.cpp (statuses of failing runs), the fixtures' consoles
// and statuses (tests/run_fixtures.sh).

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "driver/command_line.h"

namespace kestravo {

/// The console the program talks to.
struct ConsoleStreams {
  std::istream& in;            ///< answers to the prompts
  std::ostream& out;           ///< banner, prompts, reports, summary
  std::ostream& err;           ///< messages of a run that fails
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

/// The status of a translation that ran to its end: 1 when it fails the build (with /E, a
/// line had an error or, with /W as well, a doubtful translation, as -Werror makes warnings
/// fail a compiler's run), else 0.
inline int translatedStatus(const CommandLine& cl, std::int64_t errors, std::int64_t warnings) {
  return cl.failOnErrors && (errors > 0 || (cl.warnings && warnings > 0)) ? kExitStatementErrors : kExitOk;
}

/// The system's text for an error number; a general one for 0.
std::string reasonText(int errorNumber);

/// Tells "kestravo: MESSAGE" on err, or "kestravo: MESSAGE: DETAIL" where a detail is given, a
/// line of its own, at once; nothing is allocated for it.
void tell(std::ostream& err, std::string_view message, std::string_view detail = {});

/// Tells the message as tell does; returns kExitFailure.
int failWith(std::ostream& err, std::string_view message, std::string_view detail = {});

/// The status of a run whose console could not be written: quiet for a reader that has gone
/// away, else told on err with the reason.
int consoleFailed(int errorNumber, std::ostream& err);

/// The status of a run that memory ran out for, told on err, naming the input when one is open.
int outOfMemory(std::ostream& err, std::string_view inputName = {});

}  // namespace kestravo
