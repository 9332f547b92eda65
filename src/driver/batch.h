#pragma once

#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/program.h"
#include "words/word_list.h"

namespace kestravo {

/// One source of a batch and where its translation goes.
struct BatchFile {
  std::string input;   ///< as named or as found in a folder
  std::string output;  ///< the folder of -o, the path below an input folder, the name, the extension
};

/// The files that the inputs of -o stand for, in command-line and walk order. Folders are
/// walked in name order for sources. Problems (a folder without sources, an output twice,
/// an output that is an input) are added to `problems`, one message each; passedOver (when
/// given) counts the files of searched folders whose extension is no source's.
std::vector<BatchFile> collectBatch(const CommandLine& cl, std::vector<std::string>& problems,
                                    size_t* passedOver = nullptr);

/// Translates every input of -o on up to -j threads; the console shows each file's name
/// line, reports and counts in command-line order, then the totals. Returns the exit status.
/// words: the word list of --words, or null.
int translateBatch(const CommandLine& cl, ConsoleStreams console, const words::WordList* words);

}  // namespace kestravo
