#pragma once

#include "io/text_io.h"
#include "scanner/translator_state.h"

namespace kestravo {

/// How a translation pass ended.
enum class PassResult { Done, ReadFailed, WriteFailed, ConsoleFailed };

/// Writes the CALM header and translates every line of the input into st.outFile.
PassResult translateFile(TranslatorState& st, LineReader& in);

/// Translates the statement in st.line (with its CR sentinel, pos 1) in place.
void translateStatement(TranslatorState& st);

/// Writes the marker lines of the statement's first error into the output.
void writeErrorMarker(TranslatorState& st);

/// Writes the output lines of the statement just translated: the statement, error markers, .LOC.
void writeStatementOutput(TranslatorState& st);

}  // namespace kestravo
