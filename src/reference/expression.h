#pragma once

#include "reference/translator_state.h"

namespace kestravo::reference {

/// Converts an expression in NEC notation to CALM notation, in place; with from, only the part
/// from that position on, as if the bytes in front of it were not there.
void rewriteExpression(Text& text, int from = 1);

}  // namespace kestravo::reference
