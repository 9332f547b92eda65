#include "driver/command_line.h"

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

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine result;
  std::string text;
  for (std::string_view arg : args) {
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
