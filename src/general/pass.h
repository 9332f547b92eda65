#pragma once

// The general core's pass over a source: the header lines, then each line read, translated and
// written with its console report and finding; the pass pauses when a buffer's room runs
// short and goes on where it stopped. The fast core hands it the statements it does not take.
//
// Tested by: pass_test.cpp; the fixtures; the differential test (the fast core against it).

#include "findings/finding_record.h"
#include "general/expression.h"
#include "general/translator_state.h"
#include "io/text_io.h"

namespace kestravo::general {

/// How a translation pass ended. Paused: an output without a sink has no room for another
/// line; the lines read so far are translated and the rest waits in the reader.
enum class PassResult { Done, Paused, ReadFailed, WriteFailed, ConsoleFailed };

/// A progress star comes every this many lines.
constexpr int kStarEvery = 100;

/// Room an output must have before a line is translated: no line writes more, to the file or
/// (besides the input's name) to the console.
constexpr size_t kLineOutputRoom = OutputBuffer::kLineRoom;

/// Reserves the room that one line may need in the output, on the console (consoleRoom: the
/// line's room and the input's name) and, with the porting report, for its record; false when
/// an output without a sink has no more (the pass then pauses).
inline bool reserveLineRoom(TranslatorState& st, size_t consoleRoom) {
  return st.outFile->reserve(kLineOutputRoom) && st.console->reserve(consoleRoom) &&
         (st.findings == nullptr || st.findings->reserve(kFindingRoom));
}

/// How a pass ends when the output or the console failed on the line just written; Done when
/// neither did.
inline PassResult outputFailure(const TranslatorState& st) {
  if (st.outFile->failed()) return PassResult::WriteFailed;
  if (st.console->failed()) return PassResult::ConsoleFailed;
  return PassResult::Done;
}

/// Writes the CALM header and translates every line of the input into st.outFile.
PassResult translateFile(TranslatorState& st, LineReader& in);

/// True for a segment's relocation attribute (UNIT, PAGE, INBLOCK, ...), which NEC writes
/// where a CSEG or DSEG may have its address; value as taken, in capitals.
bool isRelocationAttribute(std::string_view value);

/// The address that a named segment's .LOC line takes, of its value as rewritten: the value
/// behind NEC's AT (AT 16'100 gives 16'100), or the value itself; empty for a relocation
/// attribute, which gives no .LOC line (it stays in the segment's comment).
std::string_view segmentAddress(std::string_view value);

/// Writes the five CALM header lines (none when st.headerLines is off).
void writeHeader(TranslatorState& st);

/// Translates the lines of the input, counting on from st.lineCount with the console state in
/// st; the same for a whole file and for a run of its lines translated on its own.
PassResult translateLines(TranslatorState& st, LineReader& in);

/// Counts a line just read (and echoed): the line number and its progress star.
void startLine(TranslatorState& st);

/// Translates a line read into st.line, its first `kept` bytes (the CR sentinel is put behind
/// them), with what the line before left (its fault, its .LOC line) cleared, and writes its
/// output lines; with a note (the one being watched, when doubts are wanted), also reads back
/// the CALM written, and shows a doubt as a warning (/W) and writes the porting report's
/// record. The line's counts and progress star are the caller's.
void translateReadLine(TranslatorState& st, int kept, ExpressionNote* note);

}  // namespace kestravo::general
