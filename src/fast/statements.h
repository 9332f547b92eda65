#pragma once

// Statements: a line's first word found, its row looked up, and the statement written by the
// row's form, forward, with its operands in CALM notation.

#include "fast/walk.h"

namespace kestravo::fast {

/// Translates the statement of a line, b[0..n) with b[n] an end byte and 32 readable bytes
/// behind every byte, from its first byte that is not a blank, i. Writes its output lines at
/// o and returns their end, or nullptr when the general core is to translate it.
template <bool Reporting>
char* translateLine(const Line& L, int i, char* o, Work& w);

}  // namespace kestravo::fast
