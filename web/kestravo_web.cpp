// The translation core for the web page, built to WebAssembly: the same pass as the command
// line, run in memory over the source's bytes, one source line at a time so that the page
// knows which output lines each source line made.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fast/fast_core.h"
#include "findings/finding_record.h"
#include "findings/finding_texts.h"
#include "io/byte_stream.h"
#include "io/text_io.h"
#include "words/starting_word_list.h"
#include "words/word_list_file.h"

namespace kestravo {
namespace {

/// Collects what is written in a text.
class TextSink : public ByteSink {
 public:
  bool write(const char* data, size_t size) override {
    text.append(data, size);
    return true;
  }
  std::string text;
};

struct Translation {
  TextSink output;
  TextSink console;
  TextSink findings;
  std::string left;                       ///< the statements left as written: "LINE<TAB>WORD" lines
  std::string doubts;                     ///< the doubtful translations: "LINE<TAB>COLUMN<TAB>MESSAGE" lines
  std::string wordsError;                 ///< why the word list given is no list: "LINE: what was expected"
  std::string startingList;               ///< the starting word list, as --report writes it
  std::vector<std::uint32_t> lineStarts;  ///< for each source line, the output line it begins at
  std::int64_t lines = 0;
  std::int64_t errors = 0;
};

Translation result;

}  // namespace
}  // namespace kestravo

using kestravo::result;

extern "C" {

/// Translates `size` bytes at `source` (which must have 64 readable bytes behind them), as
/// the command line does with /L, with /N when noSizes is set, and with the word list of
/// `wordsSize` bytes at `words` (none when 0). Returns the number of lines, or -1 when the
/// word list is no list (kestravo_words_error says why; nothing is translated).
EMSCRIPTEN_KEEPALIVE int kestravo_translate(const char* source, int size, int noSizes, const char* words,
                                            int wordsSize) {
  using namespace kestravo;
  result = Translation{};
  static words::WordList list;
  result.wordsError = readWordList(std::string_view(words, static_cast<size_t>(wordsSize)), list);
  if (!result.wordsError.empty()) return -1;
  OutputBuffer out(&result.output);
  OutputBuffer con(&result.console);
  OutputBuffer findings(&result.findings);
  auto st = std::make_unique<general::TranslatorState>();
  st->findings = &findings;
  st->setDataSizes(noSizes == 0);
  st->outFile = &out;
  st->console = &con;
  st->locatedReports = true;
  st->inputName = "source";
  st->words = wordsSize > 0 ? &list : nullptr;
  general::writeHeader(*st);
  // One line at a time, each the bytes up to and with its line end: the pass over all of them
  // is the pass over the whole, and after each the output tells where the next line's begins.
  const auto n = static_cast<size_t>(size);
  std::uint32_t outputLines = 0;
  size_t counted = 0;
  const auto countOutputLines = [&] {
    out.flush();
    const std::string& text = result.output.text;
    for (size_t k = text.find("\r\n", counted); k != std::string::npos; k = text.find("\r\n", k + 2))
      ++outputLines;
    counted = text.size() > 0 ? text.size() - 1 : 0;
  };
  countOutputLines();
  for (size_t at = 0; at < n;) {
    size_t end = at;
    while (end < n && source[end] != '\r' && source[end] != '\n' && source[end] != 26) ++end;
    size_t next = end + 1;
    const bool stop = end == n || source[end] == 26;  // the input ends, at its end or a Ctrl-Z
    if (end == n) next = n;
    if (!stop && source[end] == '\r' && next < n && source[next] == '\n') ++next;
    LineReader reader(source + at, next - at);
    if (reader.atEnd()) break;  // a Ctrl-Z at the start of a line
    result.lineStarts.push_back(outputLines);
    fast::translateLines(*st, reader);
    countOutputLines();
    if (stop) break;
    at = next;
  }
  result.lineStarts.push_back(outputLines);
  con.write("\r\n");
  out.flush();
  con.flush();
  findings.flush();
  std::string_view records = result.findings.text;
  Finding f;
  std::vector<WordUse> uses;
  const auto use = [&uses](std::string word, std::string_view name) {
    auto u = std::find_if(uses.begin(), uses.end(), [&word](const WordUse& w) { return w.word == word; });
    if (u == uses.end()) u = uses.insert(uses.end(), {std::move(word), 0, 1, {}});
    ++u->statements;
    u->names.add(name);
  };
  while (readFinding(records, f)) {
    if (f.leftAsWritten()) use(std::string(f.word), f.name);
    if (f.cause == Cause::kControlLine) {
      std::string word = controlWord(f.source);
      if (!word.empty()) use(std::move(word), {});
    }
    if (f.leftAsWritten()) {
      result.left += std::to_string(f.line);
      result.left += '\t';
      result.left += f.word;
      result.left += '\n';
    }
    if (f.doubt != Doubt::kNone && f.errNo == 0) {
      result.doubts += std::to_string(f.line);
      result.doubts += '\t';
      result.doubts += std::to_string(f.doubtCol);
      result.doubts += '\t';
      // A line of its own: the message's line ends (from the source's bytes) are blanks.
      for (const char c : doubtMessage(f)) result.doubts += c == '\n' || c == '\r' ? ' ' : c;
      result.doubts += '\n';
    }
  }
  result.startingList = startingWordList(wordsSize > 0 ? &list : nullptr, std::move(uses));
  result.lines = st->lineCount;
  result.errors = st->errCount;
  return static_cast<int>(result.lines);
}

EMSCRIPTEN_KEEPALIVE const char* kestravo_output() { return result.output.text.data(); }
EMSCRIPTEN_KEEPALIVE int kestravo_output_size() { return static_cast<int>(result.output.text.size()); }
EMSCRIPTEN_KEEPALIVE const char* kestravo_console() { return result.console.text.data(); }
EMSCRIPTEN_KEEPALIVE int kestravo_console_size() { return static_cast<int>(result.console.text.size()); }
EMSCRIPTEN_KEEPALIVE int kestravo_errors() { return static_cast<int>(result.errors); }
/// The statements left as written, a line each: the source line's number, a TAB, the first word.
EMSCRIPTEN_KEEPALIVE const char* kestravo_left() { return result.left.data(); }
EMSCRIPTEN_KEEPALIVE int kestravo_left_size() { return static_cast<int>(result.left.size()); }
/// The doubtful translations, a line each: the source line's number, a TAB, the column of the
/// field that holds the doubt, a TAB, the cause and the expression.
EMSCRIPTEN_KEEPALIVE const char* kestravo_words_error() { return result.wordsError.c_str(); }
/// The starting word list: the list given, then a rule that keeps each word left as written.
EMSCRIPTEN_KEEPALIVE const char* kestravo_starting_list() { return result.startingList.data(); }
EMSCRIPTEN_KEEPALIVE int kestravo_starting_list_size() {
  return static_cast<int>(result.startingList.size());
}
EMSCRIPTEN_KEEPALIVE const char* kestravo_doubts() { return result.doubts.data(); }
EMSCRIPTEN_KEEPALIVE int kestravo_doubts_size() { return static_cast<int>(result.doubts.size()); }
/// The output line (0-based) at which source line `line` (1-based) begins; line count + 1
/// gives the end of the last.
EMSCRIPTEN_KEEPALIVE int kestravo_line_start(int line) {
  return line >= 1 && static_cast<size_t>(line) <= result.lineStarts.size()
             ? static_cast<int>(result.lineStarts[static_cast<size_t>(line) - 1])
             : -1;
}
}
