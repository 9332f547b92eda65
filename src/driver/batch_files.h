#pragma once

// The files of a batch (-o DIR): collected from the command line's inputs, files and folders
// walked for sources, each named its output; outputs that collide refused before anything is
// written; the output folders made.
//
// Tested by: the batch fixtures (tests/fixtures/batch_*, tree_*); tests/e2e/hostile_test.cpp
// (links, an output that is an input).

#include <cstddef>
#include <string>
#include <vector>

#include "driver/command_line.h"

namespace kestravo {

/// One source of a batch and where its translation goes.
struct BatchFile {
  std::string input;   ///< as named or as found in a folder
  std::string output;  ///< the folder of -o, the path below an input folder, the name, the extension
};

/// The files that the inputs of -o stand for, in command-line and walk order. Folders are
/// walked in name order for sources. Problems (a folder without sources, standard input, a
/// folder that cannot be searched) are added to `problems`, one message each; passedOver
/// (when given) counts the files of searched folders whose extension is no source's.
std::vector<BatchFile> collectBatch(const CommandLine& cl, std::vector<std::string>& problems,
                                    size_t* passedOver = nullptr);

/// Why the batch must not be written, one message each, or none: two inputs for one output,
/// an output that is an input (by its name, or as the same file under another name: a link).
std::vector<std::string> refuseCollisions(const CommandLine& cl, const std::vector<BatchFile>& files);

/// Makes the output folder and the folder of every output; for each file, empty or why its
/// folder could not be made.
std::vector<std::string> makeOutputFolders(const CommandLine& cl, const std::vector<BatchFile>& files);

/// The line that tells how many files of the folders searched were passed over.
std::string passedOverText(const CommandLine& cl, size_t passedOver);

}  // namespace kestravo
