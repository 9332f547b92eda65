/*
 * Moves past the blanks behind the mnemonic and rewrites nothing.
 */
#include "instructions/dispatch.h"

#include "scanner/scanner.h"

namespace kestravo {

void translateInstruction(TranslatorState& st) { skipBlanks(st); }

}  // namespace kestravo
