// Every example of what the program writes that the documents show is what it writes.
//
// In README.md and doc/*.md:
//   ```nec                  a source; the blocks below it refer to the nearest one above
//   ```calm [/N]            its translation, without the five header lines
//   ```console              its console reports
//   ```console fixture=F    the console of the end-to-end fixture F, byte for byte (CR dropped)
//   ```make fixture=F       lines that the fixture F's Makefile holds, so the recipe is tested
//   ```words                a word list (--words), which must read without a fault
//   ```sh                   commands, not checked
// and every row of a table headed "| NEC | CALM |": the statement in the first column and the
// lines (split at <br>) that the program writes for it, runs of blanks and TABs taken as one
// blank. A fenced block with any other tag, or none, fails: say what it is.
// In running text: "`STATEMENT` gives `LINE`" where the statement holds a blank (the rest are
// names and switches), LINE the first line written for it, to the byte.
// In the manual page: a statement in bold, a line "becomes", and what the program writes for
// it in bold on the next line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/scratch_folder.h"
#include "testing/translate_text.h"
#include "words/word_list_file.h"

#ifndef KESTRAVO_SOURCE_DIR
#error "KESTRAVO_SOURCE_DIR must name the source folder"
#endif

namespace kestravo {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KESTRAVO_SOURCE_DIR;

std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

/// Runs of blanks and TABs as one blank, none at either end.
std::string squeezed(std::string_view text) {
  std::string result;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && (result.empty() || result.back() == ' ')) continue;
    result += blank ? ' ' : c;
  }
  while (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The text of each `code span` in a table cell, in order.
std::vector<std::string> codeSpans(std::string_view cell) {
  std::vector<std::string> spans;
  for (size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    spans.emplace_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return spans;
}

/// The cells of a table row "| a | b | c |".
std::vector<std::string> cellsOf(const std::string& row) {
  std::vector<std::string> cells;
  size_t from = row.find('|') + 1;
  for (size_t bar = row.find('|', from); bar != std::string::npos; bar = row.find('|', from)) {
    cells.push_back(row.substr(from, bar - from));
    from = bar + 1;
  }
  return cells;
}

/// The documents a user reads: the README and doc/.
std::vector<fs::path> documents() {
  std::vector<fs::path> docs{kRoot / "README.md"};
  for (const auto& entry : fs::directory_iterator(kRoot / "doc"))
    if (entry.path().extension() == ".md") docs.push_back(entry.path());
  std::sort(docs.begin(), docs.end());
  return docs;
}

void checkDocument(const fs::path& doc, int& examples) {
  const std::vector<std::string> lines = linesOf(readFile(doc));
  const std::string name = doc.filename().string();
  std::string source;  // the nearest nec block above
  bool inTable = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const std::string where = name + ":" + std::to_string(k + 1);
    if (line.rfind("| NEC | CALM |", 0) == 0) {
      inTable = true;
      ++k;  // the row of dashes
      continue;
    }
    if (inTable) {
      if (line.rfind("|", 0) != 0) {
        inTable = false;
      } else {
        const std::vector<std::string> cells = cellsOf(line);
        ASSERT_GE(cells.size(), 2u) << where;
        const std::vector<std::string> statement = codeSpans(cells[0]);
        ASSERT_EQ(statement.size(), 1u) << where << ": the NEC column holds one statement";
        std::vector<std::string> expected;
        for (const std::string& piece : codeSpans(cells[1])) expected.push_back(squeezed(piece));
        const PassOutput out = translateText(statement[0] + "\r\n");
        std::vector<std::string> written;
        for (const std::string& l : linesOf(withoutCarriageReturns(out.file))) written.push_back(squeezed(l));
        EXPECT_EQ(written, expected) << where << ": " << statement[0];
        EXPECT_EQ(out.errors, 0) << where << ": " << statement[0];
        ++examples;
        continue;
      }
    }
    if (line.rfind("```", 0) != 0) continue;
    std::istringstream info(line.substr(3));
    std::string tag;
    info >> tag;
    std::vector<std::string> words;
    for (std::string w; info >> w;) words.push_back(w);
    std::string body;
    size_t end = k + 1;
    for (; end < lines.size() && lines[end].rfind("```", 0) != 0; ++end) body += lines[end] + "\n";
    ASSERT_LT(end, lines.size()) << where << ": block not closed";
    k = end;
    std::string fixture;
    bool withSizes = true;
    for (const std::string& w : words) {
      if (w.rfind("fixture=", 0) == 0) fixture = w.substr(8);
      if (w == "/N" || w == "/n") withSizes = false;
    }
    if (tag == "nec") {
      source = body;
    } else if ((tag == "calm" || tag == "console") && fixture.empty()) {
      ASSERT_FALSE(source.empty()) << where << ": no nec block above this one";
      const PassOutput out = translateTextWith(source, PassOptions{withSizes, false, false, false});
      EXPECT_EQ(withoutCarriageReturns(tag == "calm" ? out.file : out.console), body) << where;
      ++examples;
    } else if (tag == "console") {
      const fs::path expected = kRoot / "tests/fixtures" / fixture / "expected/console";
      ASSERT_TRUE(fs::exists(expected)) << where << ": no fixture " << fixture;
      EXPECT_EQ(withoutCarriageReturns(readFile(expected)), body) << where;
      ++examples;
    } else if (tag == "make") {
      const fs::path makefile = kRoot / "tests/fixtures" / fixture / "Makefile";
      ASSERT_TRUE(fs::exists(makefile)) << where << ": no Makefile in fixture " << fixture;
      const std::vector<std::string> recipe = linesOf(readFile(makefile));
      for (const std::string& l : linesOf(body))
        EXPECT_NE(std::find(recipe.begin(), recipe.end(), l), recipe.end()) << where << ": " << l;
      ++examples;
    } else if (tag == "words") {
      words::WordList list;
      EXPECT_EQ(readWordList(body, list), "") << where << ": the word list";
      EXPECT_FALSE(list.rules().empty()) << where;
      ++examples;
    } else {
      EXPECT_EQ(tag, "sh") << where << ": a block tagged nec, calm, console, make, words or sh";
    }
  }
}

/// The first argument of a roff font request (.B or .BR): quoted, or up to the first blank
/// for .BR, the rest of the line for .B; "\-" is a minus.
std::string roffArgument(const std::string& line) {
  std::string text;
  if (line.rfind(".B ", 0) == 0) {
    text = line.substr(3);
  } else if (line.rfind(".BR ", 0) == 0) {
    text = line.substr(4);
  } else {
    return {};
  }
  if (!text.empty() && text[0] == '"') {
    text = text.substr(1, text.find('"', 1) - 1);
  } else if (line.rfind(".BR ", 0) == 0) {
    text = text.substr(0, text.find(' '));
  }
  for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
  return text;
}

TEST(Documents, ManualPageExamplesAreWhatTheProgramWrites) {
  const std::vector<std::string> lines = linesOf(readFile(kRoot / "doc/kestravo.1.in"));
  int examples = 0;
  for (size_t k = 1; k + 1 < lines.size(); ++k) {
    if (lines[k] != "becomes") continue;
    const std::string statement = roffArgument(lines[k - 1]);
    const std::string expected = roffArgument(lines[k + 1]);
    ASSERT_FALSE(statement.empty() || expected.empty()) << "kestravo.1.in:" << k + 1;
    // DB's lines are named, not shown.
    if (statement == "DB") continue;
    const PassOutput out = translateText(statement + "\r\n");
    EXPECT_EQ(squeezed(withoutCarriageReturns(out.file).substr(0, out.file.find('\r'))), expected)
        << "kestravo.1.in:" << k + 1 << ": " << statement;
    ++examples;
  }
  EXPECT_EQ(examples, 3);
}

// The manual page's makefile is the README's recipe, as the fixture that ports a real tree runs
// it: each of its lines (roff's escapes taken off) stands in that fixture's Makefile.
TEST(Documents, ManualPageMakefileIsTheFixtures) {
  const std::vector<std::string> lines = linesOf(readFile(kRoot / "doc/kestravo.1.in"));
  const std::vector<std::string> recipe =
      linesOf(readFile(kRoot / "tests/fixtures/port_a_real_tree/Makefile"));
  const auto start = std::find(lines.begin(), lines.end(), "\\&.DELETE_ON_ERROR:");
  ASSERT_NE(start, lines.end()) << "no makefile in the manual page";
  int checked = 0;
  for (auto it = start; it != lines.end() && *it != ".fi"; ++it) {
    std::string line = *it;
    for (const std::string escape : {"\\&", "\\"})
      for (size_t at; (at = line.find(escape)) != std::string::npos;) line.erase(at, escape.size());
    EXPECT_NE(std::find(recipe.begin(), recipe.end(), line), recipe.end()) << "kestravo.1.in: " << line;
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

/// The "`STATEMENT` gives `LINE`" examples of a document's running text.
void checkInlineExamples(const fs::path& doc, int& examples) {
  // Line breaks and the indentation behind them read as one blank, as a reader reads them.
  std::string text;
  for (const std::string& line : linesOf(readFile(doc))) {
    const size_t first = line.find_first_not_of(' ');
    text += (first == std::string::npos ? std::string() : line.substr(first)) + " ";
  }
  const std::string gives = "` gives `";
  for (size_t at = text.find(gives); at != std::string::npos; at = text.find(gives, at + 1)) {
    const size_t open = text.rfind('`', at - 1);
    const size_t close = text.find('`', at + gives.size());
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string statement = text.substr(open + 1, at - open - 1);
    const std::string expected = text.substr(at + gives.size(), close - at - gives.size());
    if (statement.find(' ') == std::string::npos || statement[0] == '-') continue;
    const PassOutput out = translateText(statement + "\r\n");
    EXPECT_EQ(out.file.substr(0, out.file.find('\r')), expected)
        << doc.filename().string() << ": " << statement;
    ++examples;
  }
}

TEST(Documents, EveryExampleIsWhatTheProgramWrites) {
  int examples = 0;
  for (const fs::path& doc : documents()) checkDocument(doc, examples);
  int inlineExamples = 0;
  for (const fs::path& doc : documents()) checkInlineExamples(doc, inlineExamples);
  EXPECT_GE(inlineExamples, 3);  // the shifted columns, the upper-cased operand, the empty branch target
  // The README's example, the table of forms, the fault, the tree's console, the recipe.
  EXPECT_GT(examples, 50);
}

}  // namespace
}  // namespace kestravo
