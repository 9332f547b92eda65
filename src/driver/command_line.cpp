#include "driver/command_line.h"

#include <charconv>

namespace kestravo {

namespace {

/// Removes the first occurrence of a switch ("/D " or "/N ", either case); true if found.
/// A switch glued to the end of a name leaves the blank that separates that name from the next.
bool takeSwitch(std::string& text, char letter) {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  for (size_t k = 0; k + 2 < text.size(); ++k) {
    if (text[k] == '/' && (text[k + 1] == letter || text[k + 1] == lower) && text[k + 2] == ' ') {
      const bool glued = k > 0 && text[k - 1] != ' ';
      text.erase(k, glued ? 2 : 3);
      return true;
    }
  }
  return false;
}

/// The value of an option given as "-x VALUE", "-xVALUE" or "--long=VALUE"; advances k over it.
/// False when the option has no value.
bool takeValue(const std::vector<std::string_view>& args, size_t& k, std::string_view glued, std::string& value) {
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
bool isOption(std::string_view arg, std::string_view shortName, std::string_view longName, std::string_view& glued) {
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

/// True for a whole argument that is one of the switches /N /D /E /L, in either case.
bool takeWholeSwitch(std::string_view arg, CommandLine& result) {
  if (arg.size() != 2 || arg[0] != '/') return false;
  switch (arg[1]) {
    case 'N': case 'n': result.noDataSizes = true; return true;
    case 'D': case 'd': result.echoSource = true; return true;
    case 'E': case 'e': result.failOnErrors = true; return true;
    case 'L': case 'l': result.locatedReports = true; return true;
    default: return false;
  }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine result;
  // The options of this translator's own forms come out first; what remains are the names
  // and switches of the two-name form, or the inputs of -o.
  std::vector<std::string_view> rest;
  bool extensionGiven = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    std::string_view glued;
    std::string value;
    if (isOption(arg, "-o", "--output-dir", glued)) {
      if (!takeValue(args, k, glued, value) || value.empty()) {
        result.usageError = "-o needs the folder to write the outputs to";
        return result;
      }
      result.batch = true;
      result.outputDir = value;
    } else if (isOption(arg, "-j", "--jobs", glued)) {
      int jobs = 0;
      const bool given = takeValue(args, k, glued, value);
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (!given || ec != std::errc() || end != value.data() + value.size() || jobs < 1) {
        result.usageError = "-j needs a whole number of threads, 1 or more" +
                            (given ? ", not '" + value + "'" : std::string());
        return result;
      }
      result.jobs = jobs;
    } else if (isOption(arg, "", "--ext", glued)) {
      if (!takeValue(args, k, glued, value)) {
        result.usageError = "--ext needs the extension of the outputs, such as .calm";
        return result;
      }
      result.outputExtension = withPoint(value);
      extensionGiven = true;
    } else if (isOption(arg, "", "--source-ext", glued)) {
      if (!takeValue(args, k, glued, value) || withPoint(value).size() < 2) {
        result.usageError = "--source-ext needs an extension of sources, such as .s";
        return result;
      }
      result.sourceExtensions.push_back(withPoint(value));
    } else {
      rest.push_back(arg);
    }
  }
  if (!result.batch && (extensionGiven || !result.sourceExtensions.empty())) {
    result.usageError = "--ext and --source-ext go with -o DIR";
    return result;
  }
  if (result.batch) {
    for (std::string_view arg : rest) {
      if (arg == "--help" || arg == "-h")
        result.help = true;
      else if (arg == "--version")
        result.version = true;
      else if (!takeWholeSwitch(arg, result))
        result.inputs.emplace_back(arg);
    }
    if (result.inputs.empty() && !result.help && !result.version)
      result.usageError = "-o DIR needs at least one input file or folder";
    return result;
  }

  std::string text;
  for (std::string_view arg : rest) {
    if (arg == "--help" || arg == "-h") result.help = true;
    if (arg == "--version") result.version = true;
    text += arg;
    text += ' ';
  }
  text += ' ';
  // Every argument is followed by a blank, so a switch is found wherever it stands,
  // also glued to the end of a name.
  result.echoSource = takeSwitch(text, 'D');
  result.noDataSizes = takeSwitch(text, 'N');
  result.failOnErrors = takeSwitch(text, 'E');
  result.locatedReports = takeSwitch(text, 'L');
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) {
    result.inName = text;
  } else {
    result.inName = text.substr(0, blank);
    const size_t rest = text.find_first_not_of(' ', blank);
    result.outName = text.substr(rest);
  }
  return result;
}

std::string completeName(std::string_view name, std::string_view extension) {
  std::string result(name);
  if (result.find('.') == std::string::npos) result += extension;
  return result;
}

}  // namespace kestravo
