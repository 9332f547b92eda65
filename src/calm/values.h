#pragma once

// CALM's expressions as the reader reads them: whether a value is well formed (numbers,
// names, characters, the operators and parentheses), and, for the widths, what a value
// computes to where it is known.
//
// Tested by: reader_test.cpp (values, numbers, operators, widths), through the reader.

#include <cstddef>
#include <string_view>

#include "calm/scan.h"

namespace kestravo::calm {

/// True for a byte that may begin a value: a digit, a name's first byte, a double quote.
bool startsValue(char c);

/// Reads a value of s[from, to) into found's first fault; with bits, one that may go on with
/// :#bit or :L. A colon otherwise is a stray byte.
void readOperandValue(std::string_view s, size_t from, size_t to, bool bits, Found& found);

/// Whether the immediate value of s[from, to) is known not to fit n bits (-2^(n-1) to
/// 2^n-1): a number too large for any size, or a value out of the range whichever the
/// operators' precedence, theirs by level or left to right.
bool beyondSize(std::string_view s, size_t from, size_t to, int n);

}  // namespace kestravo::calm
