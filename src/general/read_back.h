#pragma once

// The read-back of a written statement: the CALM it became read by the CALM reader, which
// knows nothing of how it was written; a statement the reader faults becomes a doubt, with its
// cause at its operand or byte.
//
// Tested by: finding_record_test.cpp (WhatIsNotCalmWhenReadBack); the statement tables
// (every row read back: testing/statement_cases.h); the differential test.

#include <string_view>

#include "general/translator_state.h"

namespace kestravo::general {

/// Reads back as CALM what the translation changed of the statement just translated, and
/// notes a doubt where it is not well formed: the reader's cause, the text of the field that
/// holds it, and its source column: that of the byte where reading stopped, where the field
/// up to that byte stands in the source (`source`, the statement as read) as written, letter
/// case aside; else that of the field. What is read: the lines written for the statement
/// (`written`), or of a statement that a word list's rule decided, only the values that the
/// rule rewrote.
void readBack(TranslatorState& st, std::string_view written, std::string_view source);

/// For tests only: turns the reading back off (and on again) on this thread, so that a test
/// can tell the doubts that reading back adds.
void setReadBackForTesting(bool on);

}  // namespace kestravo::general
