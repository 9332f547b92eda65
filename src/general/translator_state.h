#pragma once

// The one record that every part of the general core works on: the statement and its work
// texts, the switches of the run, the counts, the console's place, and the report's fields.
// Its texts have a fixed capacity that no rewrite of a kept statement reaches.
//
// Tested by: pass_test.cpp and every test of the general core, through it.

#include <cstdint>
#include <string_view>

#include "findings/finding.h"
#include "general/included_file_names.h"
#include "general/short_string.h"
#include "io/text_io.h"
#include "vocabulary/word_bytes.h"
#include "words/word_list.h"

namespace kestravo::general {

using words::WordList;
using words::WordRule;

/// Capacity of the statement buffer and of every work text. A source line keeps at most
/// 254 bytes, and no rewrite makes a statement more than about five times longer, so a
/// statement never reaches this capacity and no rewriting drops text.
constexpr int kTextCapacity = 4096;
/// Bytes of a source line that are kept (the statement); the CR sentinel follows them.
constexpr int kStatementLimit = 254;
/// Bytes of a source line that are read (and echoed under /D).
constexpr int kReadLimit = 255;
constexpr int kIdentCapacity = vocabulary::kWordCapacity;

using Text = ShortString<kTextCapacity>;
static_assert(kTextCapacity == 4096, "IncludedFiles fills a Text");
using Ident = ShortString<kIdentCapacity>;

/// The one record that every part of the translation works on. Aligned, so that the states of
/// two threads never share a cache line: each writes its own scan position at every byte.
struct alignas(128) TranslatorState {
  OutputBuffer* outFile = nullptr;  ///< the CALM output
  OutputBuffer* console = nullptr;  ///< standard output
  bool consoleIsTerminal = false;   ///< flush stars and reports at once
  bool locatedReports = false;      ///< precede each report by a FILE:LINE:COLUMN line
  std::string_view inputName;       ///< the input as opened, for those lines
  /// Written on a line of its own in front of the next report, then cleared: the file's name
  /// in a many-files run under /Q, where nothing else names it.
  std::string_view reportHeading;

  Text locLine;
  Text operand;
  Text errLine;
  Text line;  ///< the statement, always ending in a CR sentinel
  Text bankText;
  Text firstOperand;
  Text scratch;  ///< work text for building a new operand field
  Ident size1, size2, size4, size8;
  Ident ident;
  /// The name in front of a directive that a statement is named by (FLAG1 of FLAG1 BIT 20H.0,
  /// where ident is BIT); empty: none.
  Ident definedName;

  int errCol = 0;
  /// The fault's column in the source line: every byte from errCol on is the source's as read
  /// (the rewriting goes forward and touches nothing behind pos), so it is errCol moved by
  /// what the rewriting in front of it added.
  int errSourceCol = 0;
  kestravo::Cause errCause = kestravo::Cause::kNone;
  int sourceLength = 0;  ///< bytes of the statement as read (the CR sentinel not counted)
  /// The source column of the operand taken last, for the porting report's doubts.
  int operandColumn = 0;
  /// Where a doubt found in the CALM written lies in the source: the source columns of the
  /// statement's operands as taken (the first kOperandColumns of them), their number, whether
  /// the CALM statement writes its two operands the other way round, and the column of the
  /// statement's word (its mnemonic, or a definition's EQU).
  static constexpr int kOperandColumns = 16;
  int operandColumns[kOperandColumns] = {};
  int operandsTaken = 0;
  bool operandsReversed = false;
  int wordColumn = 1;
  /// How this run names a translated file (for a word list's rule that writes a file's name):
  /// the extension of outputs, and whether the source's stays in front of it.
  std::string_view outputExtension = ".OUT";
  bool keepSourceExtension = false;
  /// The files the run may name, and their translations (null: none is found, so that a file
  /// rule writes the name as it reads, a doubt).
  const IncludedFiles* includes = nullptr;
  /// The values that a word list's rule rewrote, in line (valuesFrom 0: none).
  int valuesFrom = 0;
  int valuesTo = 0;
  int pos = 1;
  int identStart = 1;
  int identEnd = 1;
  int errNo = 0;
  std::int64_t errCount = 0;
  /// Doubtful translations shown as warnings (/W); with /E they fail the run as errors do.
  std::int64_t warningCount = 0;
  int progressCount = 0;
  std::int64_t lineCount = 0;

  bool blankEndsOperand = true;
  bool locPending = false;
  bool consoleAtLineStart = true;
  /// False while a run of lines translated on its own (a chunk of a large input) has not yet
  /// written a star or a report: the console cursor it starts from is not known to it.
  bool consoleStartKnown = true;
  /// Set when a report came while the cursor was not known: if a line of stars stood open
  /// before the run, a line end belongs in front of the run's console text.
  bool consoleOpensWithNewLine = false;
  bool progressStars = true;  ///< a star every 100 lines (unless echoSource)
  bool copyLine = true;
  /// For the porting report: where its records go (null: none asked for).
  OutputBuffer* findings = nullptr;
  /// Whether the statement's first word has no row, so that it is left as written.
  bool leftAsWritten = false;
  /// The porting engineer's decisions for words left as written (null: none), and the rule
  /// that decided the statement under way (null: none).
  const WordList* words = nullptr;
  const WordRule* ruleApplied = nullptr;
  /// Lines that hold a statement (not empty, not a comment alone); counted only for the report.
  std::int64_t statementCount = 0;
  bool echoSource = false;
  /// /W: each doubtful translation shown on the console as a warning.
  bool warnings = false;
  bool headerLines = true;  ///< the five CALM header lines in front of the translation

  /// Sets the four size suffixes: ".1" to ".8", or all empty when data sizes are off.
  void setDataSizes(bool withSizes) {
    size1.assign(withSizes ? ".1" : "");
    size2.assign(withSizes ? ".2" : "");
    size4.assign(withSizes ? ".4" : "");
    size8.assign(withSizes ? ".8" : "");
  }
};

}  // namespace kestravo::general
