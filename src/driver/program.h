#pragma once

// The program: the command line parsed, the word list of --words read, and the form of run it
// asks for started (--version, --help, many files with -o, or one input into one output),
// as a list of named steps: runProgram -> runCommandLine -> runProgramOn -> translateBatch
// or translateTwoNames. main only hands it the arguments and the console.
//
// Tested by: every fixture (tests/run_fixtures.sh runs the program); tests/stress/stress.cpp
// and tests/e2e/ (the program in a process of its own).

#include <string_view>
#include <vector>

#include "driver/exit_status.h"

namespace kestravo {

/// Runs the whole program on the arguments (without the program name); returns the exit status.
int runProgram(const std::vector<std::string_view>& args, ConsoleStreams console);

}  // namespace kestravo
