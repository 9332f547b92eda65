#include "driver/two_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "driver/help_text.h"
#include "driver/included_files.h"
#include "driver/parallel_pass.h"
#include "driver/run_settings.h"
#include "fast/fast_core.h"
#include "io/byte_stream.h"
#include "io/output_file.h"
#include "io/text_io.h"
#include "io/worker_pool.h"
#include "report/report.h"

namespace kestravo {

namespace {

namespace fs = std::filesystem;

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
    return failWith(io.err, message, errorNumber >= 0 ? reasonText(errorNumber) : std::string());
  }

  /// Ends the run on the console's failure to be written.
  int consoleFailure() { return fail("cannot write to the console", con.errorNumber()); }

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
    if (!inIsStandard() && fs::exists(name, ec) && fs::equivalent(inName, name, ec))
      return ": it is the input file";
    return {};
  }
};

enum class OpenResult { Open, Abandoned, NoAnswer, Failed };

/// Opens the input named on the command line, or asked for; standard input for "-".
OpenResult openInputFile(Run& run, const CommandLine& cl, bool ask, int& status) {
  std::string pending = cl.inName;
  std::string name;
  if (pending == kStandardStream) {
    run.inFile = stdin;
    run.inName = pending;
    return OpenResult::Open;
  }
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
  run.inName = name;
  return OpenResult::Open;
}

/// Creates the output named on the command line, or asked for; standard output for "-", and
/// when the input is standard input and no output is named.
OpenResult openOutputFile(Run& run, const CommandLine& cl, bool ask, int& status) {
  std::string pending = cl.outName;
  std::string name;
  if (pending == kStandardStream || (run.inIsStandard() && pending.empty())) {
    run.outIsStandard = true;
    run.outName.assign(1, '-');  // assign: GCC 12 warns falsely on = "-" here
    return OpenResult::Open;
  }
  for (;;) {
    if (pending.empty() && (run.inIsStandard() || !ask)) {
      // Standard input holds the source, so nobody can answer a prompt.
      if (!run.lastFailure.empty())
        status = run.fail(run.lastFailure, -1);
      else
        status = run.fail("no output file named (nothing is asked with /E or /Q); nothing translated", -1);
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
  run.outName = name;
  return OpenResult::Open;
}

/// Opens both files and names them on the console. The switches for build scripts (/E, /Q)
/// ask nothing: a missing name or one that cannot be opened ends the run with the reason.
OpenResult openFiles(Run& run, const CommandLine& cl, int& status) {
  const bool ask = !cl.failOnErrors && !cl.quiet;
  if (const OpenResult input = openInputFile(run, cl, ask, status); input != OpenResult::Open) return input;
  if (const OpenResult output = openOutputFile(run, cl, ask, status); output != OpenResult::Open)
    return output;
  if (!cl.quiet) {
    run.con.write("Input filename:  ");
    run.con.writeLine(run.inName);
    run.con.write("Output filename: ");
    run.con.writeLine(run.outName);
  }
  return OpenResult::Open;
}

/// The status of a run whose files were not both opened.
int notOpened(Run& run, OpenResult opened, int status) {
  switch (opened) {
    case OpenResult::Open:
    case OpenResult::Failed:
      return status;
    case OpenResult::Abandoned:
      return run.con.flush() ? kExitOk : run.consoleFailure();
    case OpenResult::NoAnswer:
      break;
  }
  run.con.write("\r\n");
  // The reason the last name was refused tells more than the end of the answers.
  if (!run.lastFailure.empty())
    return run.fail(
        run.lastFailure + "; standard input ended at the prompt for another name; nothing translated", -1);
  return run.fail("no file name given: standard input has ended; nothing translated", -1);
}

/// The files a word list's file rule may name: those of the input's folder and below it.
void findIncludes(Run& run, const CommandLine& cl, RunFiles& files, IncludeLookup& includes) {
  if (run.st.words == nullptr) return;
  const std::string inFolder = run.inIsStandard() ? "." : fs::path(run.inName).parent_path().string();
  const std::string outFolder = run.outIsStandard ? "." : fs::path(run.outName).parent_path().string();
  files.addFolderWhenNeeded(inFolder, outFolder, cl.outputExtension, cl.keepSourceExtension);
  includes.setIncluder(run.inIsStandard() ? "-" : run.inName, run.outIsStandard ? "-" : run.outName);
  run.st.includes = &includes;
}

/// The pass over the input. A plain file's size tells at once whether threads are worth
/// starting: a small one takes the one-thread path, a large one is shared among the threads
/// from its first line on. Of a pipe the size is learnt as it is read.
general::PassResult translateInput(Run& run, const CommandLine& cl, ByteSource& source, int& readError) {
  ParallelSettings settings;
  struct stat info {};
  const bool plainFile = fstat(fileno(run.inFile), &info) == 0 && S_ISREG(info.st_mode);
  const bool small = plainFile && static_cast<unsigned long long>(info.st_size) < settings.parallelFrom;
  if (!small) settings.workers = workerCount(cl.jobs);
  if (small || settings.workers <= 1) {
    auto reader = std::make_unique<LineReader>(source);
    const general::PassResult result = fast::translateFile(run.st, *reader);
    readError = reader->errorNumber();
    return result;
  }
  if (plainFile) settings.parallelFrom = 0;
  return translateParallel(run.st, source, settings, readError);
}

/// Puts the translation in place and closes the input: the run's status, which fails when
/// the output may be incomplete.
int putInPlace(Run& run, const CommandLine& cl) {
  general::TranslatorState& st = run.st;
  if (!cl.quiet) {
    run.con.write("\r\n");
    writeSummary(run.con, st.lineCount, st.errCount);
  }
  int status = translatedStatus(cl, st.errCount, st.warningCount);
  if (!run.inIsStandard() && std::fclose(run.inFile) != 0) run.con.writeLine("Cannot close input");
  run.inFile = nullptr;
  // Only a complete translation takes the place of an earlier output.
  if (!run.outIsStandard && !run.outFile.commit()) {
    // The output may be incomplete: say so and do not report success.
    run.con.writeLine("Cannot close output");
    status = kExitFailure;
  }
  return status;
}

/// The steps of the run: the banner, the switches, the files, the pass, the translation put
/// in place, the report.
int translateRun(Run& run, const CommandLine& cl, ConsoleStreams console) {
  OutputBuffer& con = run.con;
  if (!cl.quiet) writeBanner(con);
  general::TranslatorState& st = run.st;
  configure(st, switchesOf(cl, st.words));
  st.console = &con;
  st.consoleIsTerminal = console.isTerminal;
  int status = kExitOk;
  if (const OpenResult opened = openFiles(run, cl, status); opened != OpenResult::Open)
    return notOpened(run, opened, status);

  st.inputName = run.inName;
  RunFiles files;
  IncludeLookup includes(files);
  findIncludes(run, cl, files, includes);
  // The porting report's findings, kept in a temporary file until the report is written.
  std::unique_ptr<FindingSpool> spool;
  if (!cl.reportName.empty()) {
    spool = std::make_unique<FindingSpool>();
    // Without its temporary file nothing is recorded, and the report says why at the end.
    if (!spool->failed()) st.findings = &spool->buffer();
  }
  FileSource source(run.inFile);
  FileSink sink(run.outIsStandard ? stdout : run.outFile.file());
  auto out = std::make_unique<OutputBuffer>(&sink);
  st.outFile = out.get();
  int readError = 0;
  const general::PassResult result = translateInput(run, cl, source, readError);
  if (result == general::PassResult::ReadFailed) return run.fail("cannot read " + run.inName, readError);
  if (result == general::PassResult::ConsoleFailed || con.failed()) return run.consoleFailure();
  if (result == general::PassResult::WriteFailed || !out->flush())
    return run.fail("cannot write " + (run.outIsStandard ? std::string("standard output") : run.outName),
                    out->errorNumber());
  status = putInPlace(run, cl);
  if (!con.flush()) return run.consoleFailure();
  if (spool != nullptr && status != kExitFailure) {
    // Written once the translation is in place: a report that fails loses no translation.
    ReportedFile file{run.inName, st.lineCount, st.statementCount, st.errCount, spool.get(),
                      0,          spool->mark()};
    const std::string failure = writeReport(reportBaseName(cl.reportName), {file}, st.words);
    if (!failure.empty()) return run.fail(failure, -1);
  }
  return status;
}

}  // namespace

int translateTwoNames(const CommandLine& cl, ConsoleStreams console, const words::WordList* words) {
  std::unique_ptr<Run> run;
  try {
    run = std::make_unique<Run>(console);
    run->st.words = words;
    return translateRun(*run, cl, console);
  } catch (const std::bad_alloc&) {
    if (run == nullptr) return outOfMemory(console.err);
    return run->outOfMemory();
  }
}

}  // namespace kestravo
