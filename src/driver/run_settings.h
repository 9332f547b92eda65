#pragma once

// How a run is set up from its switches, in one place for the one-file run, every file of a
// batch and the tests' passes alike; and the summary lines that close a run's console.
//
// Tested by: the fixtures (every switch, each form of run: tests/run_fixtures.sh); the tests'
// passes (src/testing/translate_text.h) set their state up here too.

#include <cstdint>
#include <string_view>

#include "driver/command_line.h"
#include "general/translator_state.h"
#include "io/text_io.h"
#include "words/word_list.h"

namespace kestravo {

/// The switches that shape a translation, from the command line or a test.
struct TranslationSwitches {
  bool dataSizes = true;                      ///< not /N
  bool echoSource = false;                    ///< /D
  bool locatedReports = false;                ///< /L
  bool warnings = false;                      ///< /W
  bool progressStars = true;                  ///< a star every 100 lines: not under /Q, not in a batch
  bool headerLines = true;                    ///< not --no-header
  std::string_view outputExtension = ".OUT";  ///< --ext: how a word list's file rule names translations
  bool keepSourceExtension = false;           ///< --keep-ext
  const words::WordList* words = nullptr;     ///< --words; null: none
};

/// The switches the command line gives, with the word list read from --words (or null).
TranslationSwitches switchesOf(const CommandLine& cl, const words::WordList* words);

/// Sets the state's switches; its buffers, counts and names stay as they are.
void configure(general::TranslatorState& st, const TranslationSwitches& switches);

/// "Source lines / errors: N / M", the line that closes a file's console.
void writeSummary(OutputBuffer& con, std::int64_t lines, std::int64_t errors);

/// "Files / source lines / errors: F / N / M", the line that closes a batch's console.
void writeBatchSummary(OutputBuffer& con, std::int64_t files, std::int64_t lines, std::int64_t errors);

}  // namespace kestravo
