#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

/// What the command line asks for.
struct CommandLine {
  std::string inName;           ///< empty: ask for it
  std::string outName;          ///< empty: ask for it
  bool noDataSizes = false;     ///< /N
  bool echoSource = false;      ///< /D
  bool failOnErrors = false;    ///< /E: exit status 1 when a line had an error
  bool locatedReports = false;  ///< /L: a FILE:LINE:COLUMN line before each error report
  bool help = false;            ///< --help or -h
  bool version = false;         ///< --version
};

/// Splits the arguments (without the program name) into switches and the two file names.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

/// Appends the default extension when the name holds no "." anywhere.
std::string completeName(std::string_view name, std::string_view extension);

}  // namespace kestravo
