#pragma once

// For tests: a pass over a source in memory with the switches of a run (set up as the program
// sets them up), its output, console, counts and findings; and where two passes differ.
//
// Tested by: the tests that use it.

#include <algorithm>
#include <sstream>
#include <string>

#include "driver/parallel_pass.h"
#include "driver/run_settings.h"
#include "fast/fast_core.h"
#include "findings/finding_record.h"
#include "general/pass.h"
#include "testing/test_state.h"

namespace kestravo {

/// The output file and console of a pass over `input`, run in memory.
struct PassOutput {
  std::string file;    ///< without the five header lines
  std::string header;  ///< the five header lines
  std::string console;
  long long lines = 0;
  long long errors = 0;
  long long warnings = 0;  ///< doubts shown as warnings, with PassOptions::warnings
  general::PassResult result = general::PassResult::Done;
  std::string findings;      ///< the porting report's records, with PassOptions::report
  long long statements = 0;  ///< lines that hold a statement, counted with PassOptions::report
};

/// The switches of a pass.
struct PassOptions {
  bool withSizes = true;                      ///< not /N
  bool echo = false;                          ///< /D
  bool located = false;                       ///< /L
  bool stars = true;                          ///< a progress star every 100 lines (a batch shows none)
  bool report = false;                        ///< record the findings of the porting report
  const words::WordList* words = nullptr;     ///< --words
  bool warnings = false;                      ///< /W
  std::string_view outputExtension = ".OUT";  ///< --ext
  bool keepSourceExtension = false;           ///< --keep-ext
};

/// Puts a pass's whole output file into result: the five header lines, then the rest.
inline void splitOutputFile(const std::string& all, PassOutput& result) {
  size_t cut = 0;
  for (int k = 0; k < 5 && cut != std::string::npos; ++k) cut = all.find("\r\n", cut) + 2;
  result.header = all.substr(0, cut);
  result.file = all.substr(cut);
}

/// Where the passes a and b part, or an empty text when output file, console, counts and
/// result are the same byte for byte. The first differing part is shown with a little of
/// each side around the first differing byte.
inline std::string passDifference(const PassOutput& a, const PassOutput& b) {
  const auto parting = [](const char* what, const std::string& x, const std::string& y) {
    size_t at = 0;
    while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    return std::string(what) + " differs at byte " + std::to_string(at) + "\n  first:  [" +
           x.substr(from, 160) + "]\n  second: [" + y.substr(from, 160) + "]";
  };
  if (a.header + a.file != b.header + b.file) return parting("output", a.header + a.file, b.header + b.file);
  if (a.console != b.console) return parting("console", a.console, b.console);
  if (a.lines != b.lines)
    return "line count " + std::to_string(a.lines) + " against " + std::to_string(b.lines);
  if (a.errors != b.errors)
    return "error count " + std::to_string(a.errors) + " against " + std::to_string(b.errors);
  if (a.warnings != b.warnings)
    return "warning count " + std::to_string(a.warnings) + " against " + std::to_string(b.warnings);
  if (a.result != b.result) return "pass result differs";
  if (a.findings != b.findings) return parting("findings", a.findings, b.findings);
  if (a.statements != b.statements)
    return "statement count " + std::to_string(a.statements) + " against " + std::to_string(b.statements);
  return {};
}

/// What is wrong with the columns of the porting report's records, or an empty text: a fault's
/// and a doubt's source column lie within the statement or just behind its end, and from a
/// fault's source column on the statement as read is the statement under the console's caret
/// from the caret on (the rewriting touches nothing behind the place of a fault).
inline std::string findingColumnsFault(std::string_view records) {
  Finding f;
  while (readFinding(records, f)) {
    const auto where = [&f] {
      return "line " + std::to_string(f.line) + " [" + std::string(f.source) + "]: ";
    };
    const int behindEnd = static_cast<int>(f.source.size()) + 1;
    if (f.errNo != 0) {
      if (f.sourceCol < 1 || f.sourceCol > behindEnd)
        return where() + "fault column " + std::to_string(f.sourceCol);
      const std::string_view fromCaret =
          f.errLine.substr(std::min(f.errLine.size(), static_cast<size_t>(f.errCol - 1)));
      if (f.source.substr(static_cast<size_t>(f.sourceCol - 1)) != fromCaret)
        return where() + "the source from column " + std::to_string(f.sourceCol) +
               " is not the console's from the caret";
    }
    if (f.doubt != Doubt::kNone && (f.doubtCol < 1 || f.doubtCol > behindEnd))
      return where() + "doubt column " + std::to_string(f.doubtCol);
  }
  return {};
}

/// Which core a pass runs: the program's (the fast core, which hands the statements it does
/// not take to the general core) or the general core alone.
enum class Core { kFast, kGeneral };

/// A pass over input in memory: the serial one, or with `parallel` the one over chunks (which
/// runs the fast core).
inline PassOutput translateTextWith(const std::string& input, const PassOptions& options,
                                    const ParallelSettings* parallel = nullptr, Core core = Core::kFast) {
  TestState io(options.withSizes);
  general::TranslatorState& st = io.st;
  TranslationSwitches switches;
  switches.dataSizes = options.withSizes;
  switches.echoSource = options.echo;
  switches.locatedReports = options.located;
  switches.progressStars = options.stars;
  switches.words = options.words;
  switches.warnings = options.warnings;
  switches.outputExtension = options.outputExtension;
  switches.keepSourceExtension = options.keepSourceExtension;
  configure(st, switches);
  st.inputName = "in.asm";
  if (options.report) st.findings = &io.findings;
  MemorySource in(input);
  PassOutput result;
  if (parallel != nullptr) {
    int readError = 0;
    result.result = translateParallel(st, in, *parallel, readError);
  } else {
    // One reader per thread, started over for each pass as a batch's threads do: its block
    // is not allocated and cleared again for every pass.
    static thread_local MemorySource none{{}};
    static thread_local LineReader reader(none);
    reader.restart(in);
    result.result =
        core == Core::kFast ? fast::translateFile(st, reader) : general::translateFile(st, reader);
  }
  splitOutputFile(io.fileOutput(), result);
  result.console = io.consoleOutput();
  result.lines = st.lineCount;
  result.errors = st.errCount;
  result.warnings = st.warningCount;
  result.findings = io.findingsOutput();
  result.statements = st.statementCount;
  return result;
}

inline PassOutput translateText(const std::string& input, bool withSizes = true, bool echo = false) {
  return translateTextWith(input, PassOptions{withSizes, echo, false});
}

/// A source of `lines` lines, nine in ten a fault shown on the console (a long first word's
/// statement left as written, with an operand behind it), the tenth a clean statement: more
/// console text than a buffer holds at once.
inline std::string manyFaultLines(int lines) {
  std::string s;
  for (int k = 0; k < lines; ++k)
    s += k % 10 == 9 ? "\tMOV\tA,#1\r\n" : "\tSCAN\tKEY" + std::to_string(k) + std::string(220, 'Q') + "\r\n";
  return s;
}

/// Joins lines with CR LF, each line ended; "|" in a line stands for a TAB.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) s += tabs(l) + "\r\n";
  return s;
}

}  // namespace kestravo
