#include "words/word_list_file.h"
#include "driver/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "driver/batch.h"
#include "driver/command_line.h"
#include "driver/included_files.h"
#include "driver/parallel_pass.h"
#include "fast/fast_core.h"
#include "report/report.h"
#include "io/byte_stream.h"
#include "io/output_file.h"
#include "io/text_io.h"
#include "version.h"


namespace kestravo {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBanner[] = {
    "",
    "KESTRAVO   14-I-1992",
    "",
    "Translates a uCOM-75X NEC source to a uCOM-75X CALM source.",
    "Generates instructions with data sizes (i.e. NOT.4 A). Use /N if not.",
    "KESTRAVO input_file output_file [/N]",
    "",
};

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

constexpr std::string_view kStandardStream = "-";

/// Everything one run of the two-name form holds; allocated once.
struct Run {
  explicit Run(ConsoleStreams streams) : io(streams), conSink(streams.out), con(&conSink) {}

  ConsoleStreams io;
  StreamSink conSink;
  OutputBuffer con;
  general::TranslatorState st;
  std::FILE* inFile = nullptr;
  OutputFile outFile;
  bool outIsStandard = false;
  std::string inName;
  std::string outName;
  std::string lastFailure;  ///< why the last name tried could not be opened or created

  ~Run() { closeInput(); }

  bool inIsStandard() const { return inFile == stdin; }

  /// Ends the run at once with a message on the error stream; a reader that has gone away
  /// ends it quietly.
  int fail(const std::string& message, int errorNumber) {
    outFile.discard();
    con.flush();
    if (errorNumber == EPIPE) return kExitBrokenPipe;
    io.err << "kestravo: " << message;
    if (errorNumber >= 0) io.err << ": " << reasonText(errorNumber);
    io.err << kMessageEnd;
    io.err.flush();
    return kExitFailure;
  }

  /// Ends the run that memory ran out for, as fail does.
  int outOfMemory() {
    outFile.discard();
    con.flush();
    return kestravo::outOfMemory(io.err, inName);
  }

  /// The next name to try: the one from the command line, once, else an answer at the
  /// prompt. False when standard input has ended without an answer.
  bool nextName(std::string& fromCommandLine, std::string_view prompt, std::string& name) {
    if (fromCommandLine.empty()) return ask(prompt, name);
    name.swap(fromCommandLine);
    fromCommandLine.clear();
    return true;
  }

  /// Asks for a name; false when standard input has ended without an answer.
  bool ask(std::string_view prompt, std::string& answer) {
    con.write(prompt);
    con.flush();
    if (!std::getline(io.in, answer)) {
      if (answer.empty()) return false;
    }
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return true;
  }

  /// Opens the input; 0, or the system's error number of the failure.
  int openInput(const std::string& name) {
    std::error_code ec;
    if (fs::is_directory(name, ec)) return EISDIR;
    inFile = std::fopen(name.c_str(), "rb");
    return inFile != nullptr ? 0 : (errno != 0 ? errno : EIO);
  }

  void closeInput() {
    if (inFile != nullptr && !inIsStandard()) std::fclose(inFile);
    inFile = nullptr;
  }

  /// Empty when the output can be created under that name, else the reason it cannot.
  std::string_view refuseOutput(const std::string& name) {
    std::error_code ec;
    if (!inIsStandard() && fs::exists(name, ec) && fs::equivalent(inName, name, ec)) return ": it is the input file";
    return {};
  }
};

enum class OpenResult { Open, Abandoned, NoAnswer, Failed };

OpenResult openFiles(Run& run, const CommandLine& cl, int& status) {
  // The switches for build scripts ask nothing: a missing name or one that cannot be opened
  // ends the run with the reason.
  const bool ask = !cl.failOnErrors && !cl.quiet;
  std::string pending = cl.inName;
  std::string name;
  if (pending == kStandardStream) {
    run.inFile = stdin;
    name = pending;
  } else {
    for (;;) {
      if (pending.empty() && !ask) {
        status = run.fail("no input file named (nothing is asked with /E or /Q); nothing translated", -1);
        return OpenResult::Failed;
      }
      if (!run.nextName(pending, "Input filename (.INP):  ", name)) return OpenResult::NoAnswer;
      if (name.empty()) return OpenResult::Abandoned;
      name = completeName(name, ".INP");
      const int reason = run.openInput(name);
      if (reason == 0) break;
      run.lastFailure = "cannot open " + name + ": " + reasonText(reason);
      if (!ask) {
        status = run.fail(run.lastFailure, -1);
        return OpenResult::Failed;
      }
      run.con.write("Cannot open ");
      run.con.writeLine(name);
    }
  }
  run.inName = name;

  pending = cl.outName;
  if (pending == kStandardStream || (run.inIsStandard() && pending.empty())) {
    run.outIsStandard = true;
    name.assign(1, '-');
  } else {
    for (;;) {
      if (pending.empty() && (run.inIsStandard() || !ask)) {
        // Standard input holds the source, so nobody can answer a prompt.
        if (!run.lastFailure.empty()) status = run.fail(run.lastFailure, -1);
        else status = run.fail("no output file named (nothing is asked with /E or /Q); nothing translated", -1);
        return OpenResult::Failed;
      }
      if (!run.nextName(pending, "Output filename (.OUT): ", name)) return OpenResult::NoAnswer;
      if (name.empty()) {
        run.closeInput();
        return OpenResult::Abandoned;
      }
      name = completeName(name, ".OUT");
      const std::string_view refusal = run.refuseOutput(name);
      if (refusal.empty() && run.outFile.open(name)) break;
      run.lastFailure = "cannot create " + name +
                        (refusal.empty() ? ": " + reasonText(run.outFile.errorNumber()) : std::string(refusal));
      if (!ask && !run.inIsStandard()) {
        status = run.fail(run.lastFailure, -1);
        return OpenResult::Failed;
      }
      run.con.write("Cannot create ");
      run.con.write(name);
      run.con.writeLine(refusal);
    }
  }
  run.outName = name;
  if (!cl.quiet) {
    run.con.write("Input filename:  ");
    run.con.writeLine(run.inName);
    run.con.write("Output filename: ");
    run.con.writeLine(run.outName);
  }
  return OpenResult::Open;
}

int translateRun(Run* run, const CommandLine& cl, ConsoleStreams console) {
  OutputBuffer& con = run->con;
  if (!cl.quiet)
    for (std::string_view text : kBanner) con.writeLine(text);

  general::TranslatorState& st = run->st;
  st.setDataSizes(!cl.noDataSizes);
  st.echoSource = cl.echoSource;
  st.console = &con;
  st.consoleIsTerminal = console.isTerminal;
  st.locatedReports = cl.locatedReports;
  st.warnings = cl.warnings;
  st.outputExtension = cl.outputExtension;  // how a word list's file rule names translations
  st.keepSourceExtension = cl.keepSourceExtension;
  st.progressStars = !cl.quiet;
  st.headerLines = !cl.noHeader;
  int status = kExitOk;
  switch (openFiles(*run, cl, status)) {
    case OpenResult::Open:
      break;
    case OpenResult::Failed:
      return status;
    case OpenResult::Abandoned:
      return con.flush() ? kExitOk : run->fail("cannot write to the console", con.errorNumber());
    case OpenResult::NoAnswer:
      con.write("\r\n");
      // The reason the last name was refused tells more than the end of the answers.
      if (!run->lastFailure.empty())
        return run->fail(run->lastFailure + "; standard input ended at the prompt for another name; nothing translated",
                         -1);
      return run->fail("no file name given: standard input has ended; nothing translated", -1);
  }

  st.inputName = run->inName;
  // The files a word list's file rule may name: those of the input's folder and below it.
  RunFiles files;
  IncludeLookup includes(files);
  if (st.words != nullptr) {
    const std::string inFolder = run->inIsStandard() ? "." : fs::path(run->inName).parent_path().string();
    const std::string outFolder = run->outIsStandard ? "." : fs::path(run->outName).parent_path().string();
    files.addFolderWhenNeeded(inFolder, outFolder, cl.outputExtension, cl.keepSourceExtension);
    includes.setIncluder(run->inIsStandard() ? "-" : run->inName, run->outIsStandard ? "-" : run->outName);
    st.includes = &includes;
  }
  // The porting report's findings, kept in a temporary file until the report is written.
  std::unique_ptr<FindingSpool> spool;
  if (!cl.reportName.empty()) {
    spool = std::make_unique<FindingSpool>();
    // Without its temporary file nothing is recorded, and the report says why at the end.
    if (!spool->failed()) st.findings = &spool->buffer();
  }
  const std::string outDescription = run->outIsStandard ? "standard output" : run->outName;
  FileSource source(run->inFile);
  FileSink sink(run->outIsStandard ? stdout : run->outFile.file());
  auto out = std::make_unique<OutputBuffer>(&sink);
  st.outFile = out.get();
  int readError = 0;
  general::PassResult result;
  // A plain file's size tells at once whether threads are worth starting: a small one takes
  // the one-thread path, a large one is shared among the threads from its first line on. Of
  // a pipe the size is learnt as it is read.
  ParallelSettings settings;
  struct stat info {};
  const bool plainFile = fstat(fileno(run->inFile), &info) == 0 && S_ISREG(info.st_mode);
  const bool small = plainFile && static_cast<unsigned long long>(info.st_size) < settings.parallelFrom;
  if (!small) settings.workers = workerCount(cl.jobs);
  if (small || settings.workers <= 1) {
    auto reader = std::make_unique<LineReader>(source);
    result = fast::translateFile(st, *reader);
    readError = reader->errorNumber();
  } else {
    if (plainFile) settings.parallelFrom = 0;
    result = translateParallel(st, source, settings, readError);
  }
  if (result == general::PassResult::ReadFailed) return run->fail("cannot read " + run->inName, readError);
  if (result == general::PassResult::ConsoleFailed || con.failed())
    return run->fail("cannot write to the console", con.errorNumber());
  if (result == general::PassResult::WriteFailed || !out->flush())
    return run->fail("cannot write " + outDescription, out->errorNumber());

  if (!cl.quiet) {
    con.write("\r\n");
    con.write("Source lines / errors: ");
    con.writeNumber(st.lineCount);
    con.write(" / ");
    con.writeNumber(st.errCount);
    con.write("\r\n");
  }

  status = failsTheBuild(cl, st.errCount, st.warningCount) ? kExitStatementErrors : kExitOk;
  if (!run->inIsStandard() && std::fclose(run->inFile) != 0) con.writeLine("Cannot close input");
  run->inFile = nullptr;
  // Only a complete translation takes the place of an earlier output.
  if (!run->outIsStandard && !run->outFile.commit()) {
    // The output may be incomplete: say so and do not report success.
    con.writeLine("Cannot close output");
    status = kExitFailure;
  }
  if (!con.flush()) return run->fail("cannot write to the console", con.errorNumber());
  if (spool != nullptr && status != kExitFailure) {
    // Written once the translation is in place: a report that fails loses no translation.
    ReportedFile file{run->inName, st.lineCount, st.statementCount, st.errCount, spool.get(), 0, spool->mark()};
    const std::string failure = writeReport(reportBaseName(cl.reportName), {file}, st.words);
    if (!failure.empty()) return run->fail(failure, -1);
  }
  return status;
}

int translateTwoNames(const CommandLine& cl, ConsoleStreams console, const words::WordList* words) {
  std::unique_ptr<Run> run;
  try {
    run = std::make_unique<Run>(console);
    run->st.words = words;
    return translateRun(run.get(), cl, console);
  } catch (const std::bad_alloc&) {
    if (run == nullptr) return outOfMemory(console.err);
    return run->outOfMemory();
  }
}

/// The status of a run that only printed: 0, or a failure to write the console told on err.
int printed(OutputBuffer& con, std::ostream& err) {
  return con.flush() ? kExitOk : consoleFailed(con.errorNumber(), err);
}

/// Runs the form the command line asks for on the console given.
int runProgramOn(const CommandLine& cl, ConsoleStreams console, const words::WordList* words) {
  StreamSink conSink(console.out);
  OutputBuffer con(&conSink);
  if (cl.version) {
    con.writeLine("KESTRAVO " KESTRAVO_VERSION);
    return printed(con, console.err);
  }
  if (cl.help) {
    for (std::string_view text : kBanner) con.writeLine(text);
    for (std::string_view text : kHelp) con.writeLine(text);
    return printed(con, console.err);
  }
  if (cl.batch) return translateBatch(cl, console, words);
  return translateTwoNames(cl, console, words);
}

/// Reads and parses the word list of --words; empty, or the failure's message.
std::string readWordListFile(words::WordList& words, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return "cannot read word list " + name + ": " + reasonText(EISDIR);
  std::ifstream in(name, std::ios::binary);
  if (!in) return "cannot read word list " + name + ": " + reasonText(errno);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return "cannot read word list " + name + ": " + reasonText(errno);
  const std::string failure = readWordList(text.str(), words);
  return failure.empty() ? failure : name + ":" + failure;
}

/// Runs the program on the arguments; throws std::bad_alloc when memory runs out.
int runCommandLine(const std::vector<std::string_view>& args, ConsoleStreams console) {
  const CommandLine cl = parseCommandLine(args);
  if (!cl.usageError.empty()) {
    console.err << "kestravo: " << cl.usageError << " (kestravo --help lists the forms)" << kMessageEnd;
    console.err.flush();
    return kExitFailure;
  }
  // The word list is read before anything is written: a list that cannot be read or a line
  // that is no rule ends the run at once.
  words::WordList words;
  if (!cl.wordsName.empty() && !cl.help && !cl.version) {
    const std::string failure = readWordListFile(words, cl.wordsName);
    if (!failure.empty()) {
      console.err << "kestravo: " << failure << kMessageEnd;
      console.err.flush();
      return kExitFailure;
    }
  }
  const words::WordList* decided = cl.wordsName.empty() ? nullptr : &words;
  // With the translation on standard output, everything else goes to the error stream.
  if (!cl.batch && (cl.outName == kStandardStream || (cl.inName == kStandardStream && cl.outName.empty())))
    return runProgramOn(cl, ConsoleStreams{console.in, console.err, console.err, console.errIsTerminal, console.errIsTerminal},
                        decided);
  return runProgramOn(cl, console, decided);
}

}  // namespace

std::string reasonText(int errorNumber) {
  return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string("input/output error");
}

int outOfMemory(std::ostream& err, std::string_view inputName) {
  // Written piece by piece: nothing is allocated for the message.
  err << "kestravo: ";
  if (!inputName.empty()) err << "cannot translate " << inputName << ": ";
  err << "out of memory" << kMessageEnd;
  err.flush();
  return kExitFailure;
}

int consoleFailed(int errorNumber, std::ostream& err) {
  if (errorNumber == EPIPE) return kExitBrokenPipe;
  err << "kestravo: cannot write to the console: " << reasonText(errorNumber) << kMessageEnd;
  return kExitFailure;
}

int workerCount(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

int runProgram(const std::vector<std::string_view>& args, ConsoleStreams console) {
  try {
    return runCommandLine(args, console);
  } catch (const std::bad_alloc&) {
    // What was being written is gone with its temporary; earlier outputs stay as they were.
    return outOfMemory(console.err);
  }
}

}  // namespace kestravo
