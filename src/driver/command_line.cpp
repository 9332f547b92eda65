#include "driver/command_line.h"

#include <charconv>
#include <utility>

namespace kestravo {

namespace {

/// The flag of a one-letter switch (/N /D /E /L /Q /W, either case), or null.
bool* switchFlag(char letter, CommandLine& result) {
  switch (letter) {
    case 'N':
    case 'n':
      return &result.noDataSizes;
    case 'D':
    case 'd':
      return &result.echoSource;
    case 'E':
    case 'e':
      return &result.failOnErrors;
    case 'L':
    case 'l':
      return &result.locatedReports;
    case 'Q':
    case 'q':
      return &result.quiet;
    case 'W':
    case 'w':
      return &result.warnings;
    default:
      return nullptr;
  }
}

/// Takes the switches that end a name ("prog/n", "/N" alone), each letter once on the whole
/// command line: a second "/n" stays part of its name.
void takeGluedSwitches(std::string& name, CommandLine& result, std::string& taken) {
  while (name.size() >= 2 && name[name.size() - 2] == '/') {
    const char letter = name.back();
    bool* flag = switchFlag(letter, result);
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (flag == nullptr || taken.find(upper) != std::string::npos) return;
    taken += upper;
    *flag = true;
    name.resize(name.size() - 2);
  }
}

/// True for the ways of asking for the help text.
bool isHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h" || arg == "-help" || arg == "/?" || arg == "-?";
}

/// The value of an option given as "-x VALUE", "-xVALUE" or "--long=VALUE"; advances k over it.
/// False when the option has no value.
bool takeValue(const std::vector<std::string_view>& args, size_t& k, std::string_view glued,
               std::string& value) {
  if (!glued.empty()) {
    value = glued;
    return true;
  }
  if (k + 1 >= args.size()) return false;
  value = args[++k];
  return true;
}

/// True when arg is the option, by its short name ("-j", "-j4") or its long one ("--jobs",
/// "--jobs=4"); glued is then the value written into the same argument, if any.
bool isOption(std::string_view arg, std::string_view shortName, std::string_view longName,
              std::string_view& glued) {
  glued = {};
  if (!shortName.empty() && arg.substr(0, shortName.size()) == shortName) {
    glued = arg.substr(shortName.size());
    return true;
  }
  if (!longName.empty() && arg.substr(0, longName.size()) == longName) {
    const std::string_view rest = arg.substr(longName.size());
    if (rest.empty()) return true;
    if (rest[0] == '=') {
      glued = rest.substr(1);
      return !glued.empty();
    }
  }
  return false;
}

std::string withPoint(const std::string& extension) {
  return extension.empty() || extension[0] == '.' ? extension : "." + extension;
}

/// True for a whole argument that is one of the switches /N /D /E /L /Q /W, in either case.
bool takeWholeSwitch(std::string_view arg, CommandLine& result) {
  if (arg.size() != 2 || arg[0] != '/') return false;
  bool* flag = switchFlag(arg[1], result);
  if (flag == nullptr) return false;
  *flag = true;
  return true;
}

/// Takes one option of this translator's own forms at args[k] (-o, -j, --ext, --source-ext,
/// --report, --words, --no-header, --keep-ext), advancing k over its value; false for any
/// other argument. A value that makes no sense sets usageError.
bool takeOption(const std::vector<std::string_view>& args, size_t& k, CommandLine& result) {
  const std::string_view arg = args[k];
  std::string_view glued;
  std::string value;
  const auto refuse = [&result](std::string text) {
    result.usageError = std::move(text);
    return true;
  };
  if (isOption(arg, "-o", "--output-dir", glued)) {
    if (!takeValue(args, k, glued, value) || value.empty())
      return refuse("-o needs the folder to write the outputs to");
    result.batch = true;
    result.outputDir = value;
  } else if (isOption(arg, "-j", "--jobs", glued)) {
    int jobs = 0;
    const bool given = takeValue(args, k, glued, value);
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    if (!given || ec != std::errc() || end != value.data() + value.size() || jobs < 1)
      return refuse("-j needs a whole number of threads, 1 or more" +
                    (given ? ", not '" + value + "'" : std::string()));
    result.jobs = jobs;
  } else if (isOption(arg, "", "--ext", glued)) {
    if (!takeValue(args, k, glued, value))
      return refuse("--ext needs the extension of the outputs, such as .calm");
    result.outputExtension = withPoint(value);
  } else if (isOption(arg, "", "--source-ext", glued)) {
    if (!takeValue(args, k, glued, value) || withPoint(value).size() < 2)
      return refuse("--source-ext needs an extension of sources, such as .s");
    result.sourceExtensions.push_back(withPoint(value));
  } else if (isOption(arg, "", "--report", glued)) {
    if (!takeValue(args, k, glued, value) || value.empty())
      return refuse("--report needs a name: it writes NAME.html and NAME.sarif");
    // Three files, and standard output holds the console or the translation already.
    if (value == "-")
      return refuse(
          "--report - is refused: the report is three files (NAME.html, NAME.sarif and "
          "NAME.words), and standard output holds the console or the translation; name them");
    result.reportName = value;
  } else if (isOption(arg, "", "--words", glued)) {
    if (!takeValue(args, k, glued, value) || value.empty())
      return refuse("--words needs the word list's file: what each first word left as written becomes");
    result.wordsName = value;
  } else if (arg == "--no-header") {
    result.noHeader = true;
  } else if (arg == "--keep-ext") {
    result.keepSourceExtension = true;
  } else {
    return false;
  }
  return true;
}

/// The rest of a batch's command line: switches standing alone, and the inputs.
void takeBatchInputs(const std::vector<std::string_view>& rest, CommandLine& result) {
  for (std::string_view arg : rest) {
    if (isHelp(arg))
      result.help = true;
    else if (arg == "--version")
      result.version = true;
    else if (!takeWholeSwitch(arg, result))
      result.inputs.emplace_back(arg);
  }
  if (result.inputs.empty() && !result.help && !result.version)
    result.usageError = "-o DIR needs at least one input file or folder";
}

/// The rest of the two-name form's command line: an input and an output, each one argument (a
/// name may hold blanks), with switches standing alone or glued to the end of a name.
void takeTwoNames(const std::vector<std::string_view>& rest, CommandLine& result) {
  std::vector<std::string> names;
  std::string taken;
  for (std::string_view arg : rest) {
    if (isHelp(arg)) {
      result.help = true;
      continue;
    }
    if (arg == "--version") {
      result.version = true;
      continue;
    }
    std::string name(arg);
    takeGluedSwitches(name, result, taken);
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    names.push_back(name.substr(first, name.find_last_not_of(' ') - first + 1));
  }
  if (names.size() > 2 && !result.help && !result.version) {
    // A shell's wildcard gives many names; joined into one output name they would make a
    // file nobody asked for.
    result.usageError = std::to_string(names.size()) +
                        " names given, but one call translates an input into an output; for many files "
                        "name an output folder: kestravo -o DIR " +
                        names[0] + " " + names[1] + " ...";
    return;
  }
  if (!names.empty()) result.inName = names[0];
  if (names.size() > 1) result.outName = names[1];
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine result;
  // The options of this translator's own forms come out first; what remains are the names
  // and switches of the two-name form, or the inputs of -o.
  std::vector<std::string_view> rest;
  for (size_t k = 0; k < args.size(); ++k) {
    if (!takeOption(args, k, result)) rest.push_back(args[k]);
    if (!result.usageError.empty()) return result;
  }
  // In a one-file run --ext and --keep-ext name the translations that a word list's file rule
  // writes ($INCLUDE = .INS file), as -o would name them.
  if (!result.batch && !result.sourceExtensions.empty()) {
    result.usageError = "--source-ext goes with -o DIR: it names the sources to take from folders";
    return result;
  }
  if (result.batch)
    takeBatchInputs(rest, result);
  else
    takeTwoNames(rest, result);
  return result;
}

std::string completeName(std::string_view name, std::string_view extension) {
  std::string result(name);
  if (result.find('.') == std::string::npos) result += extension;
  return result;
}

}  // namespace kestravo
