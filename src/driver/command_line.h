#pragma once

// The command line as the program reads it: switches (/N /D /E /L /Q /W, either case,
// standing alone or glued to a name), the options of its own forms (-o, -j, --ext, --report,
// --words, ...) and the names: an input and an output, or with -o the inputs. Parsing
// allocates only the strings it returns and never fails: what makes no sense is usageError.
//
// Tested by: command_line_test.cpp; the fixtures' command lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

/// "-" as a name: standard input as the input, standard output as the output.
inline constexpr std::string_view kStandardStream = "-";

/// What the command line asks for.
struct CommandLine {
  std::string inName;           ///< empty: ask for it
  std::string outName;          ///< empty: ask for it
  bool noDataSizes = false;     ///< /N
  bool echoSource = false;      ///< /D
  bool failOnErrors = false;    ///< /E: exit status 1 when a line had an error (with /W, or a doubt)
  bool locatedReports = false;  ///< /L: a FILE:LINE:COLUMN line before each error report
  bool quiet = false;           ///< /Q: only the error reports on the console, nothing asked
  bool warnings = false;        ///< /W: the doubtful translations on the console, as warnings
  bool help = false;            ///< --help, -h, -help, /? or -?
  bool version = false;         ///< --version

  int jobs = 0;                               ///< -j N: threads; 0: one for each core
  std::string reportName;                     ///< --report NAME: NAME.html and NAME.sarif
  std::string wordsName;                      ///< --words FILE: the word list
  bool noHeader = false;                      ///< --no-header: no CALM header lines
  bool batch = false;                         ///< -o DIR: many inputs, one output folder
  std::string outputDir;                      ///< the folder of -o
  std::string outputExtension = ".OUT";       ///< --ext: the extension of every output of -o
  bool keepSourceExtension = false;           ///< --keep-ext: keys.inc gives keys.inc.OUT
  std::vector<std::string> sourceExtensions;  ///< --source-ext: more kinds of source in folders
  std::vector<std::string> inputs;            ///< the inputs of -o, files and folders
  std::string usageError;                     ///< not empty: the arguments make no sense
};

/// Splits the arguments (without the program name) into switches, options and names: the two
/// file names, or with -o the list of inputs.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

/// Appends the default extension when the name holds no "." anywhere.
std::string completeName(std::string_view name, std::string_view extension);

}  // namespace kestravo
