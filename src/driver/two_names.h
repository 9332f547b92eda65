#pragma once

// The two-names run: one input into one output (either may be - for a standard stream), names
// that are missing or cannot be opened asked for at the console unless /E or /Q says nothing
// may be asked. Small inputs take one thread; a large one is shared among the threads.
//
// Tested by: the one-file fixtures (tests/fixtures: prompts, pipes, /E, /Q, --report, --words);
// tests/e2e/hostile_test.cpp and interrupt_test.cpp (failures, signals, memory caps).

#include "driver/command_line.h"
#include "driver/exit_status.h"
#include "words/word_list.h"

namespace kestravo {

/// Translates the input of the command line into its output; returns the exit status. words:
/// the word list of --words, or null.
int translateTwoNames(const CommandLine& cl, ConsoleStreams console, const words::WordList* words);

}  // namespace kestravo
