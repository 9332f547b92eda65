#include "driver/program.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "driver/batch.h"
#include "driver/command_line.h"
#include "driver/help_text.h"
#include "driver/two_names.h"
#include "io/byte_stream.h"
#include "io/text_io.h"
#include "version.h"
#include "words/word_list_file.h"

namespace kestravo {

namespace {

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
    writeHelp(con);
    return printed(con, console.err);
  }
  if (cl.batch) return translateBatch(cl, console, words);
  return translateTwoNames(cl, console, words);
}

/// Reads and parses the word list of --words; empty, or the failure's message.
std::string readWordListFile(words::WordList& words, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec))
    return "cannot read word list " + name + ": " + reasonText(EISDIR);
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
  if (!cl.usageError.empty())
    return failWith(console.err, cl.usageError + " (kestravo --help lists the forms)");
  // The word list is read before anything is written: a list that cannot be read or a line
  // that is no rule ends the run at once.
  words::WordList words;
  if (!cl.wordsName.empty() && !cl.help && !cl.version) {
    if (const std::string failure = readWordListFile(words, cl.wordsName); !failure.empty())
      return failWith(console.err, failure);
  }
  const words::WordList* decided = cl.wordsName.empty() ? nullptr : &words;
  // With the translation on standard output, everything else goes to the error stream.
  if (!cl.batch && (cl.outName == kStandardStream || (cl.inName == kStandardStream && cl.outName.empty())))
    return runProgramOn(
        cl,
        ConsoleStreams{console.in, console.err, console.err, console.errIsTerminal, console.errIsTerminal},
        decided);
  return runProgramOn(cl, console, decided);
}

}  // namespace

int runProgram(const std::vector<std::string_view>& args, ConsoleStreams console) {
  try {
    return runCommandLine(args, console);
  } catch (const std::bad_alloc&) {
    // What was being written is gone with its temporary; earlier outputs stay as they were.
    return outOfMemory(console.err);
  }
}

}  // namespace kestravo
