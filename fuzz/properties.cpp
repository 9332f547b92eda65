#include "fuzz/properties.h"

#include <cctype>
#include <vector>

#include "testing/general_pass.h"
#include "testing/random_source.h"
#include "testing/translate_text.h"
#include "words/word_list_file.h"

namespace kestravo {

namespace {

/// The source lines as the input format defines them, independently of the reader:
/// CR, CR LF and LF end a line, Ctrl-Z or the end of the data ends the input.
std::vector<std::string_view> splitLines(std::string_view data) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < data.size() && data[i] != 26) {
    size_t end = i;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n' && data[end] != 26) ++end;
    lines.push_back(data.substr(i, end - i));
    if (end == data.size() || data[end] == 26) break;
    i = end + 1;
    if (data[end] == '\r' && i < data.size() && data[i] == '\n') ++i;
  }
  return lines;
}

std::vector<std::string_view> outputLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

/// A marker line: an optional "^ ", blanks and TABs, "^ " and a number.
bool isMarkerLine(std::string_view line) {
  if (line.substr(0, 2) == "^ ") {
    const size_t caret = line.find('^', 2);
    if (caret != std::string_view::npos && line.find_first_not_of(" \t", 2) == caret) line.remove_prefix(2);
  }
  const size_t caret = line.find_first_not_of(" \t");
  if (caret == std::string_view::npos || line.substr(caret, 2) != "^ ") return false;
  const std::string_view digits = line.substr(caret + 2);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view cutToStatement(std::string_view line) { return line.substr(0, general::kStatementLimit); }

/// Where the items of a DB statement begin (behind the DB word, which is the first word or
/// the word behind "label:"); npos for any other statement.
size_t dataItemsStart(std::string_view s) {
  auto wordEnd = [&](size_t at) {
    while (at < s.size() && (isalnum(static_cast<unsigned char>(s[at])) || s[at] == '?' || s[at] == '_'))
      ++at;
    return at;
  };
  size_t at = s.find_first_not_of(" \t");
  if (at == std::string_view::npos) return at;
  size_t end = wordEnd(at);
  if (end < s.size() && s[end] == ':' && end > at) {
    at = s.find_first_not_of(" \t", end + 1);
    if (at == std::string_view::npos) return at;
    end = wordEnd(at);
  }
  const bool db =
      end - at == 2 && vocabulary::upperCased(s[at]) == 'D' && vocabulary::upperCased(s[at + 1]) == 'B';
  if (!db || (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != ';'))
    return std::string_view::npos;
  return end;
}

/// True when every quote of the DB items belongs to an item that is exactly one quoted text
/// ('...' with no quote inside, blanks around it), so that the items' extent is certain.
bool quotesOnlyAsWholeItems(std::string_view items) {
  size_t at = 0;
  while (at <= items.size()) {
    size_t comma = items.find(',', at);
    if (comma == std::string_view::npos) comma = items.size();
    std::string_view item = items.substr(at, comma - at);
    const size_t first = item.find_first_not_of(" \t");
    const size_t last = item.find_last_not_of(" \t");
    if (first != std::string_view::npos) item = item.substr(first, last - first + 1);
    if (item.find('\'') != std::string_view::npos) {
      if (item.size() < 2 || item.front() != '\'' || item.back() != '\'' ||
          item.substr(1, item.size() - 2).find('\'') != std::string_view::npos)
        return false;
    }
    at = comma + 1;
  }
  return true;
}

/// Where the comment of a statement starts, for the statements whose comment start is
/// certain without the translator's rules: the first ";" when every quote in front of it
/// belongs to a character constant 'x', or, in a DB statement, to an item that is one quoted
/// text. npos when there is no comment or its start is not certain.
size_t certainCommentStart(std::string_view statement) {
  const size_t semicolon = statement.find(';');
  if (semicolon == std::string_view::npos) return semicolon;
  const std::string_view front = statement.substr(0, semicolon);
  bool constantsOnly = true;
  for (size_t k = 0; k < front.size(); ++k) {
    if (front[k] != '\'') continue;
    if (k + 2 < front.size() && front[k + 2] == '\'') {
      k += 2;
    } else {
      constantsOnly = false;
      break;
    }
  }
  if (constantsOnly) return semicolon;
  const size_t items = dataItemsStart(statement);
  if (items == std::string_view::npos || items > semicolon) return std::string_view::npos;
  return quotesOnlyAsWholeItems(front.substr(items)) ? semicolon : std::string_view::npos;
}

const char* const kHeader =
    "\t.PROC\tUCOM75X\r\n\t.PROCSET DATASIZE\r\n\t.LAYOUT LENGTH 0\r\n\t.BASE   10'10\r\n\t.REF    "
    "UCOM75X\r\n";
const char* const kHeaderNoSizes =
    "\t.PROC\tUCOM75X\r\n\t.PROCSET NODATASIZE\r\n\t.LAYOUT LENGTH 0\r\n\t.BASE   10'10\r\n\t.REF    "
    "UCOM75X\r\n";

std::string checkRun(std::string_view input, const std::vector<std::string_view>& source, bool withSizes,
                     bool echo) {
  const PassOutput r = translateText(std::string(input), withSizes, echo);
  const std::string mode = std::string(withSizes ? "" : " under /N") + (echo ? " with /D" : "");
  if (r.lines != static_cast<long long>(source.size()))
    return "line count " + std::to_string(r.lines) + ", expected " + std::to_string(source.size()) + mode;
  if (r.header != (withSizes ? kHeader : kHeaderNoSizes))
    return "output does not start with the header" + mode;
  if (!r.file.empty() && r.file.substr(r.file.size() - 2) != "\r\n")
    return "output does not end with CR LF" + mode;
  const std::string_view body = r.file;

  long long markers = 0;
  for (std::string_view line : outputLines(body)) markers += isMarkerLine(line);
  for (std::string_view line : source) markers -= isMarkerLine(cutToStatement(line));
  if (markers != r.errors)
    return "error marker groups " + std::to_string(markers) + ", errors " + std::to_string(r.errors) + mode;

  // Every comment whose start is certain reaches the output unchanged, in source order.
  size_t at = 0;
  for (std::string_view line : source) {
    const std::string_view statement = cutToStatement(line);
    const size_t semicolon = certainCommentStart(statement);
    if (semicolon == std::string_view::npos) continue;
    const size_t found = body.find(statement.substr(semicolon), at);
    if (found == std::string_view::npos)
      return "comment lost: " + std::string(statement.substr(semicolon)) + mode;
    at = found + statement.size() - semicolon;
  }

  if (echo) {
    at = 0;
    for (std::string_view line : source) {
      const std::string shown = std::string(line.substr(0, general::kReadLimit)) + "\r\n";
      const size_t found = r.console.find(shown, at);
      if (found == std::string::npos) return "source line not echoed" + mode;
      at = found + shown.size();
    }
  }

  const PassOutput again = translateText(std::string(input), withSizes, echo);
  if (again.file != r.file || again.console != r.console) return "a second run gave another result" + mode;
  return {};
}

/// The input cut into chunks as small as they get must give the serial pass's output, console,
/// counts and result byte for byte. The chunks are translated one by one on this thread, so
/// that every input runs fast and the same way; the threads themselves are the unit tests'.
std::string checkParallelEqualsSerial(std::string_view input) {
  const std::string text(input);
  struct Setting {
    PassOptions options;
    size_t target;
    size_t output;
  } const settings[] = {{{true, false, true, true, true}, 1, 0},
                        {{false, true, true}, 37, 200},
                        {{true, false, false, true, true}, 300, 1 << 16}};
  for (const Setting& s : settings) {
    ParallelSettings parallel;
    parallel.workers = 0;
    parallel.parallelFrom = 0;
    parallel.chunkTarget = s.target;
    parallel.chunkCapacity = general::kReadLimit + 2;
    parallel.outputCapacity = s.output;
    parallel.consoleCapacity = s.output;
    const PassOutput serial = translateTextWith(text, s.options);
    const PassOutput chunked = translateTextWith(text, s.options, &parallel);
    const std::string where = " with chunks of " + std::to_string(s.target);
    const std::string difference = passDifference(chunked, serial);
    if (!difference.empty()) return "the chunks against the serial pass" + where + ": " + difference;
  }
  return {};
}

/// The fast core (the program's) gives what the general core gives, under every set of /N, /D
/// and /L, with the porting report's records and without (the fast core then takes doubtful
/// statements too), with /W in some of them.
std::string checkCoreEqualsReference(std::string_view input) {
  const std::string text(input);
  static const words::WordList words = [] {
    words::WordList list;
    readWordList(randomWordList(), list);
    return list;
  }();
  for (int set = 0; set < 16; ++set) {
    PassOptions options{(set & 1) == 0, (set & 2) != 0, (set & 4) != 0};
    options.report = (set & 8) == 0;
    if (set % 3 == 1) options.words = &words;
    options.warnings = set % 5 >= 2;  // the doubts as warnings too, in some sets
    const PassOutput reference = translateWithGeneralCore(text, options);
    const std::string mode = std::string(options.withSizes ? "" : " under /N") +
                             (options.echo ? " with /D" : "") + (options.located ? " with /L" : "") +
                             (options.warnings ? " with /W" : "") +
                             (options.report ? "" : " without the report");
    const std::string difference = passDifference(translateWithFastCore(text, options), reference);
    if (!difference.empty()) return "the fast core against the general core" + mode + ": " + difference;
    const std::string columns = findingColumnsFault(reference.findings);
    if (!columns.empty()) return "the report's columns" + mode + ": " + columns;
  }
  return {};
}

}  // namespace

std::string checkTranslationProperties(std::string_view input) {
  const std::vector<std::string_view> source = splitLines(input);
  for (const auto& [sizes, echo] : {std::pair{true, true}, std::pair{false, true}, std::pair{true, false}}) {
    std::string failure = checkRun(input, source, sizes, echo);
    if (!failure.empty()) return failure;
  }
  std::string failure = checkCoreEqualsReference(input);
  if (!failure.empty()) return failure;
  return checkParallelEqualsSerial(input);
}

}  // namespace kestravo
