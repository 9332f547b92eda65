#pragma once

// What the report counts of its findings: faults by number, doubts by kind, words left as
// written by word and file, rules that decided; and a finding's place and message.
//
// Tested by: totals_test.cpp; the report fixtures.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "findings/finding.h"
#include "report/spool.h"
#include "words/starting_word_list.h"
#include "words/word_list.h"

// What the page and the SARIF log both say of the findings: their messages, their columns and
// the totals.

namespace kestravo {

/// The 1-based column of the statement's first word behind a label (the mnemonic's place).
int wordColumn(std::string_view source);
/// The 1-based byte column in the source of what a record flags first: the fault, else the
/// field that holds the doubt, else the first word left as written.
int findingColumn(const Finding& f);
/// The column in Unicode code points of a byte column of text, each byte that is no UTF-8
/// counted as one (as the SARIF log writes it: U+FFFD); the same number on ASCII text.
int codePointColumn(std::string_view text, int byteColumn);

/// The report's text for a fault: the console's message and its cause.
std::string faultMessage(const Finding& f);
/// The report's text for a statement left as written without a fault.
std::string leftMessage(const Finding& f);
/// A cause's text for a row of the faults by cause, its word named in general terms.
std::string causeTitle(Cause cause);

/// What the report counts.
struct WordCount {
  std::int64_t statements = 0;
  std::int64_t files = 0;
  DefinedNames names;  ///< for a directive that statements are named by (NAME BIT 20H.0)
};

/// What a file holds, each statement counted once: a statement left as written with a fault
/// counts as a fault.
struct FileCounts {
  std::int64_t faults = 0;
  std::int64_t left = 0;  ///< left as written, without a fault
  std::int64_t doubtful = 0;
  std::int64_t handled = 0;  ///< statements that a rule of the word list decided
  std::int64_t flagged = 0;  ///< statements with any finding
  /// The statements that need a hand.
  std::int64_t findings() const { return faults + left + doubtful; }
};

struct Totals {
  std::int64_t lines = 0;
  std::int64_t statements = 0;
  std::int64_t faults = 0;
  std::int64_t left = 0;     ///< left as written, without a fault
  std::int64_t leftAll = 0;  ///< left as written, a fault or not
  std::int64_t doubtful = 0;
  std::int64_t handled = 0;
  /// For each rule of the word list (by its word, every rule, those that decided nothing
  /// too), the statements it decided.
  std::map<std::string, std::int64_t> handledByRule;
  std::map<int, std::int64_t> faultsByNumber;
  std::map<std::pair<int, Cause>, std::int64_t> faultsByCause;  ///< by error number and cause
  std::map<std::string, WordCount> leftByWord;
  /// The words of control lines ("$INCLUDE (PORTS.INC)"), which are faults, for the word list.
  std::map<std::string, WordCount> controlWords;
  /// The PUBLIC statements made a comment (without a rule of the word list).
  WordCount publicMadeComments;
  std::map<Doubt, std::int64_t> doubtsByKind;
  std::vector<FileCounts> files;
  std::int64_t findings() const { return faults + left + doubtful; }
  /// The statements translated: neither left as written nor decided by the word list.
  std::int64_t translated() const { return statements - leftAll - handled; }
};

/// The totals of every file's records, with every rule of the word list (null: none);
/// readFailed set when a file's records could not be read.
Totals countAll(const std::vector<ReportedFile>& files, const words::WordList* words, bool& readFailed);

/// The report's text for a statement that a rule of the word list decided.
std::string handledMessage(const Finding& f);

}  // namespace kestravo
