#pragma once

#include "scanner/translator_state.h"

namespace kestravo {

/// Converts an expression in NEC notation to CALM notation, in place.
void rewriteExpression(Text& text);

}  // namespace kestravo
