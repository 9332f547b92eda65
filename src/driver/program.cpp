#include "driver/program.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "driver/command_line.h"
#include "driver/pass.h"
#include "io/text_io.h"
#include "scanner/translator_state.h"

#ifndef KESTRAVO_VERSION
#define KESTRAVO_VERSION "0.0.0"
#endif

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
    "  /E         exit status 1 when a line had an error",
    "  /L         precede each error report by INPUT:LINE:COLUMN: error N: TEXT",
    "  --help, -h show this text",
    "  --version  show the version",
    "A name without a \".\" gets the extension .INP (input) or .OUT (output).",
    "Names that are missing or cannot be opened are asked for; an empty answer ends the run.",
    "Exit status: 0 done, 1 lines with errors (with /E), 2 the run failed.",
};

std::string reasonText(int errorNumber) {
  return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string("input/output error");
}

/// Everything one run holds; allocated once.
struct Run {
  explicit Run(ConsoleStreams streams) : io(streams), con(streams.out) {}

  ConsoleStreams io;
  OutputBuffer con;
  TranslatorState st;
  std::ifstream inFile;
  std::ofstream outFile;
  std::string inName;
  std::string outName;

  /// Ends the run at once with a message on the error stream.
  int fail(const std::string& message) {
    con.flush();
    io.err << "kestravo: " << message << "\r\n";
    io.err.flush();
    return kExitFailure;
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

  bool openInput(const std::string& name) {
    std::error_code ec;
    if (fs::is_directory(name, ec)) return false;
    inFile.open(name, std::ios::in | std::ios::binary);
    return inFile.is_open();
  }

  /// Empty when the output can be created under that name, else the reason it cannot.
  std::string_view refuseOutput(const std::string& name) {
    std::error_code ec;
    if (fs::exists(name, ec) && fs::equivalent(inName, name, ec)) return ": it is the input file";
    return {};
  }
};

enum class OpenResult { Open, Abandoned, NoAnswer };

OpenResult openFiles(Run& run, const CommandLine& cl) {
  std::string pending = cl.inName;
  std::string name;
  for (;;) {
    if (!run.nextName(pending, "Input filename (.INP):  ", name)) return OpenResult::NoAnswer;
    if (name.empty()) return OpenResult::Abandoned;
    name = completeName(name, ".INP");
    if (run.openInput(name)) break;
    run.con.write("Cannot open ");
    run.con.writeLine(name);
  }
  run.inName = name;

  pending = cl.outName;
  for (;;) {
    if (!run.nextName(pending, "Output filename (.OUT): ", name)) return OpenResult::NoAnswer;
    if (name.empty()) {
      run.inFile.close();
      return OpenResult::Abandoned;
    }
    name = completeName(name, ".OUT");
    const std::string_view refusal = run.refuseOutput(name);
    if (refusal.empty()) {
      run.outFile.open(name, std::ios::out | std::ios::trunc | std::ios::binary);
      if (run.outFile.is_open()) break;
    }
    run.con.write("Cannot create ");
    run.con.write(name);
    run.con.writeLine(refusal);
  }
  run.outName = name;
  run.con.write("Input filename:  ");
  run.con.writeLine(run.inName);
  run.con.write("Output filename: ");
  run.con.writeLine(run.outName);
  return OpenResult::Open;
}

}  // namespace

int runProgram(const std::vector<std::string_view>& args, ConsoleStreams console) {
  const CommandLine cl = parseCommandLine(args);
  auto run = std::make_unique<Run>(console);
  OutputBuffer& con = run->con;
  if (cl.version) {
    con.writeLine("KESTRAVO " KESTRAVO_VERSION);
    return con.flush() ? kExitOk : run->fail("cannot write to the console");
  }
  for (std::string_view text : kBanner) con.writeLine(text);
  if (cl.help) {
    for (std::string_view text : kHelp) con.writeLine(text);
    return con.flush() ? kExitOk : run->fail("cannot write to the console");
  }

  TranslatorState& st = run->st;
  st.setDataSizes(!cl.noDataSizes);
  st.echoSource = cl.echoSource;
  st.console = &con;
  st.consoleIsTerminal = console.isTerminal;
  st.locatedReports = cl.locatedReports;
  switch (openFiles(*run, cl)) {
    case OpenResult::Open:
      break;
    case OpenResult::Abandoned:
      return con.flush() ? kExitOk : run->fail("cannot write to the console");
    case OpenResult::NoAnswer:
      con.write("\r\n");
      return run->fail("no file name given: standard input has ended; nothing translated");
  }

  st.inputName = run->inName;
  auto reader = std::make_unique<LineReader>(run->inFile);
  auto out = std::make_unique<OutputBuffer>(run->outFile);
  st.outFile = out.get();
  const PassResult result = translateFile(st, *reader);
  if (result == PassResult::ReadFailed)
    return run->fail("cannot read " + run->inName + ": " + reasonText(reader->errorNumber()));
  if (result == PassResult::ConsoleFailed || con.failed())
    return run->fail("cannot write to the console: " + reasonText(con.errorNumber()));
  if (result == PassResult::WriteFailed || !out->flush())
    return run->fail("cannot write " + run->outName + ": " + reasonText(out->errorNumber()));

  con.write("\r\n");
  con.write("Source lines / errors: ");
  con.writeNumber(st.lineCount);
  con.write(" / ");
  con.writeNumber(st.errCount);
  con.write("\r\n");

  int status = cl.failOnErrors && st.errCount > 0 ? kExitStatementErrors : kExitOk;
  run->inFile.clear();  // reading to the end leaves the stream's fail state set
  run->inFile.close();
  if (run->inFile.fail()) con.writeLine("Cannot close input");
  run->outFile.close();
  if (run->outFile.fail()) {
    // The output may be incomplete: say so and do not report success.
    con.writeLine("Cannot close output");
    status = kExitFailure;
  }
  if (!con.flush()) return run->fail("cannot write to the console: " + reasonText(con.errorNumber()));
  return status;
}

}  // namespace kestravo
