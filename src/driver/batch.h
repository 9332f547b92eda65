#pragma once

// Many files in one call (-o DIR): every input translated into its output on up to -j
// threads, a file a thread at a time; a batch of one file shares its chunks among the
// threads instead. The console shows each file's lines in command-line order, then the
// totals; the porting report, when asked for, covers every file translated.
//
// Tested by: the batch fixtures (tests/fixtures/batch_*, tree_*, words_tree*, report_tree);
// tests/e2e/hostile_test.cpp (memory caps, links, failing files); tests/stress/stress.cpp.

#include "driver/command_line.h"
#include "driver/exit_status.h"
#include "words/word_list.h"

namespace kestravo {

/// Translates every input of -o on up to -j threads; the console shows each file's name
/// line, reports and counts in command-line order, then the totals. Returns the exit status.
/// words: the word list of --words, or null.
int translateBatch(const CommandLine& cl, ConsoleStreams console, const words::WordList* words);

}  // namespace kestravo
