/*
 * Holds the program's own texts as tables of lines and writes them to the console buffer.
 * writeHelp calls writeBanner first, so a change to the banner also changes the help text. Both
 * functions go through their table in order and keep no state, so they can be called any number of
 * times.
 */
#include "driver/help_text.h"

#include <string_view>

namespace kestravo {

namespace {

// One entry is one output line and carries no line end of its own. The empty entries put a blank
// line above the title, below it and at the end; in the help text the last one parts the banner
// from the switches.
constexpr std::string_view kBanner[] = {
    "",
    "KESTRAVO   14-I-1992",
    "",
    "Translates a uCOM-75X NEC source to a uCOM-75X CALM source.",
    "Generates instructions with data sizes (i.e. NOT.4 A). Use /N if not.",
    "KESTRAVO input_file output_file [/N]",
    "",
};

// These lines repeat facts kept elsewhere and must change with them: .OUT is also the default of
// outputExtension, and statuses 0, 1 and 2 are kExitOk, kExitStatementErrors and kExitFailure. The
// rule for /E follows translatedStatus: one warning and no error gives 1 with /E /W, but 0 with /E
// alone.
constexpr std::string_view kHelp[] = {
    "Switches, anywhere among the arguments, in either case:",
    "  /N         no data sizes (NOT A instead of NOT.4 A)",
    "  /D         show every source line instead of progress stars",
    "  /E         exit status 1 when a line had an error (with /W, or a warning)",
    "  /L         precede each error report by INPUT:LINE:COLUMN: error: TEXT [N]",
    "  /Q         quiet: only the error reports; no banner, names, stars or summary",
    "  /W         warnings: each doubtful translation (written without a fault, but not",
    "             what the NEC meant) with a caret and its cause; with /E a warning fails",
    "             the run as an error does",
    "  -j N       translate with N threads (default: one for each core)",
    "  --report NAME  also write a porting report, in every form: NAME.html to read,",
    "             NAME.sarif for tools and NAME.words, a starting word list (- is refused)",
    "  --words FILE  what each first word left as written becomes (keep, comment, another",
    "             word): such statements are no faults; a rule a line, WORD keep,",
    "             WORD comment, WORD = NEW, and WORD = NEW expressions, names (EXTRN",
    "             CODE (A, B) gives .IMPORT A,B), bits (FLAG1 BIT 20H.0 gives",
    "             FLAG1 = 16'20:#0 with BIT = = bits) or file; a NEW with a point in",
    "             front is one of CALM's pseudo-instructions (.IMPORT, .INS, ...)",
    "  --no-header  no CALM header lines: the translation of an include file, to be",
    "             inserted where they stand already",
    "  --help, /? show this text (also -h)",
    "  --version  show the version",
    "One input and one output name; a name without a \".\" gets the extension .INP (input)",
    "or .OUT (output). Names that are missing or cannot be opened are asked for; an empty",
    "answer ends the run. With /E or /Q nothing is asked: the run ends with status 2 and the reason.",
    "- as the input reads standard input, - as the output writes standard output;",
    "  the console then goes to standard error.",
    "Many files: kestravo [switches] -o DIR [-j N] [--ext EXT] [--keep-ext] [--source-ext EXT] INPUT...",
    "  each INPUT file becomes DIR/NAME.OUT (NAME without its extension; --ext EXT for .OUT,",
    "  --keep-ext keeps the source's: keys.inc.OUT); a folder is searched for .asm and .inp",
    "  files (and --source-ext ones), keeping their paths below it.",
    "Exit status: 0 done, 1 lines with errors (with /E; with /E /W, or warnings), 2 the run failed.",
};

}  // namespace

void writeBanner(OutputBuffer& con) {
  for (std::string_view text : kBanner) con.writeLine(text);
}

void writeHelp(OutputBuffer& con) {
  writeBanner(con);
  for (std::string_view text : kHelp) con.writeLine(text);
}

}  // namespace kestravo
