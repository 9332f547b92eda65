#include "words/word_list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <tuple>

#include "findings/finding_texts.h"
#include "testing/general_pass.h"
#include "testing/random_source.h"
#include "testing/statement_cases.h"
#include "words/starting_word_list.h"

namespace kestravo {
namespace {

using words::WordList;
using words::WordRule;

// Every form of rule, with comments, blank lines, TABs and CR LF line ends.
TEST(WordList, ReadsEveryFormOfRule) {
  WordList list;
  ASSERT_EQ(readWordList("# decisions for the port\r\n"
                         "\r\n"
                         "title\t= .TITLE\r\n"
                         "EXTRN = .IMPORT expressions   # names\n"
                         "  cpu comment\n"
                         "SCANKEY keep\n"
                         "$include = .INS\n"
                         "PUBLIC = .EXPORT names\n"
                         "BIT = = bits\n"
                         "$INS2 = .INS file\n",
                         list),
            "");
  ASSERT_EQ(list.rules().size(), 8u);
  const WordRule* title = list.find("TITLE");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->action, WordRule::Action::kReplace);
  EXPECT_EQ(title->replacement, ".TITLE");
  EXPECT_EQ(title->operands, WordRule::Operands::kAsWritten);
  EXPECT_EQ(title->line, 3);
  const WordRule* extrn = list.find("EXTRN");
  ASSERT_NE(extrn, nullptr);
  EXPECT_EQ(extrn->operands, WordRule::Operands::kExpressions);
  EXPECT_EQ(extrn->replacement, ".IMPORT");
  EXPECT_EQ(list.find("CPU")->action, WordRule::Action::kComment);
  EXPECT_EQ(list.find("SCANKEY")->action, WordRule::Action::kKeep);
  EXPECT_EQ(list.find("$INCLUDE")->replacement, ".INS");
  EXPECT_EQ(list.find("PUBLIC")->operands, WordRule::Operands::kNames);
  EXPECT_EQ(list.find("BIT")->operands, WordRule::Operands::kBits);
  EXPECT_EQ(list.find("BIT")->replacement, "=");
  EXPECT_EQ(list.find("$INS2")->operands, WordRule::Operands::kFile);
  EXPECT_EQ(list.find("INCLUDE"), nullptr);
  EXPECT_EQ(list.find("cpu"), nullptr) << "words are looked up in capitals";
}

// Lists of every size up to thousands of rules, of short words (found by their bytes as a key)
// and long ones: each word is found with its own rule, by its bytes and, when short, by its
// key, and words that differ from one by a byte, a prefix, a byte in front or a longer form are
// not.
TEST(WordList, FindsEachWordOfListsOfEverySize) {
  const auto wordOf = [](int k) { return std::to_string(k).insert(0, k % 2 == 0 ? "W" : "LONGWORD"); };
  const auto keyOf = [](const std::string& word) {
    std::uint64_t key = 0;
    for (const char c : word) key = key << 8 | static_cast<unsigned char>(c);
    return key;
  };
  for (const int size : {1, 8, 9, 17, 100, 3000}) {
    WordList list;
    for (int k = 0; k < size; ++k) {
      WordRule rule;
      rule.word = wordOf(k);
      rule.line = k + 1;
      list.add(rule);
    }
    for (int k = 0; k < size; ++k) {
      const std::string word = wordOf(k);
      const WordRule* rule = list.find(word);
      ASSERT_NE(rule, nullptr) << word << " of " << size;
      EXPECT_EQ(rule->line, k + 1) << word;
      if (word.size() <= 8) {
        EXPECT_EQ(list.findKey(keyOf(word), static_cast<int>(word.size())), rule) << word;
        EXPECT_EQ(list.findKey(keyOf(word), static_cast<int>(word.size()) + 1), nullptr) << word;
      }
      std::string other = word;
      other[0] = 'X';
      EXPECT_EQ(list.find(other), nullptr) << word;
      other = word;
      other += 'X';
      EXPECT_EQ(list.find(other), nullptr) << word;
      EXPECT_EQ(list.find(std::string(1, '\0') + word), nullptr) << word;
      EXPECT_EQ(list.find(word.substr(1)), nullptr) << word;
    }
    EXPECT_EQ(list.find("W"), nullptr);
    EXPECT_EQ(list.find(""), nullptr);
  }
  EXPECT_EQ(WordList().find("TITLE"), nullptr);
  EXPECT_EQ(WordList().findKey(keyOf("TITLE"), 5), nullptr);
}

// A line that is no rule stops the reading with its number and what was expected there.
TEST(WordList, RefusesWhatIsNoRule) {
  const struct {
    const char* text;
    const char* failure;
  } cases[] = {
      {"1X keep", "1: expected a word"},
      {"? keep", "1: expected a word"},
      {"$ keep", "1: expected a word"},
      {"A234567890123456789012345678901234 keep", "1: expected a word"},
      {"TITLE", "1: expected \"keep\", \"comment\" or \"= WORD\" behind TITLE"},
      {"TITLE drop", "1: expected \"keep\", \"comment\" or \"= WORD\" behind TITLE"},
      {"TITLE keep it", "1: expected nothing behind \"keep\""},
      {"\n\nTITLE =", "3: expected the word to write behind \"=\""},
      {"TITLE = .TITLE words",
       "1: expected nothing, \"expressions\", \"names\", \"bits\" or \"file\" behind"},
      {"TITLE = .TITLE expressions more",
       "1: expected nothing, \"expressions\", \"names\", \"bits\" or \"file\" behind"},
      // Words that KESTRAVO translates.
      {"mov keep", "1: MOV is translated by KESTRAVO"},
      {"END = .FINISH", "1: END is translated by KESTRAVO"},
      {"DB comment", "1: DB is translated by KESTRAVO"},
      {"EQU keep", "1: EQU is translated by KESTRAVO"},
      {"set = ASSIGN", "1: SET is translated by KESTRAVO"},
      // A word with a point that is none of CALM's, with the one it is an edit from.
      {"LOCAL = .LOCAL", "1: .LOCAL is none of CALM's pseudo-instructions"},
      {"TITLE = .TITEL", "1: .TITEL is none of CALM's pseudo-instructions; did you mean .TITLE?"},
      {"\nBIT = .bit expressions", "2: .bit is none of CALM's pseudo-instructions"},
      {"DW = .DATA.4 expressions", "1: .DATA.4 is none of CALM's pseudo-instructions; did you mean .DATA.8?"},
      // A word with two rules, in either case.
      {"cpu comment\nCPU keep", "2: CPU has a rule already, on line 1"},
  };
  for (const auto& c : cases) {
    WordList list;
    const std::string failure = readWordList(c.text, list);
    EXPECT_EQ(failure.substr(0, std::string_view(c.failure).size()), c.failure)
        << c.text << " gave " << failure;
  }
}

/// The rules of the tables below.
const WordList& testRules() {
  static const WordList list = [] {
    WordList l;
    EXPECT_EQ(readWordList(
                  "TITLE = .TITLE\nEXTRN = .IMPORT expressions\ncpu comment\nSCANKEY keep\n$INCLUDE = .INS\n"
                  "$EJECT keep\n",
                  l),
              "");
    return l;
  }();
  return list;
}

// What each form of rule makes of each kind of statement left as written (with operands and
// without, behind a label, in small letters, a control line), through both cores, with data
// sizes and without: no fault, no marker; what has no rule is left as written as before, and
// a translated statement with a typo still fails.
TEST(WordList, EveryFormOfRuleOnEveryKindOfStatement) {
  const struct {
    const char* source;
    const char* output;
    int errors;
  } cases[] = {
      {"|TITLE|'KEYS'", "|.TITLE|'KEYS'", 0},
      {"|title", "|.TITLE", 0},
      {"START:|Title|'a;b' ; c", "START:|.TITLE|'a;b' ; c", 0},
      {"|EXTRN|digits, low x ; names", "|.IMPORT|DIGITS, ( X) .AND. 16'FF; names", 0},  // as on a DB line
      {"|extrn", "|.IMPORT", 0},
      {"|EXTRN|0FH,1+", "|.IMPORT|16'F,1+", 0},
      {"|cpu|75104", ";|cpu|75104", 0},
      {"L1: CPU 75104 ; c", ";L1: CPU 75104 ; c", 0},
      {"L1:|SCANKEY|A,B C", "L1:|SCANKEY|A,B C", 0},
      {"|scankey", "|scankey", 0},
      {"$INCLUDE (PORTS.INC)", ".INS (PORTS.INC)", 0},
      {"$include ports", ".INS ports", 0},
      {"$EJECT", "$EJECT", 0},
      // No rule: left as written, a fault with an operand behind the word.
      {"|MACRO2|X", "|MACRO2|X\n|      |^ 46", 1},
      {"$TITLE (X)", "$TITLE (X)\n^ 46", 1},
      {"TITLE: NOP", "TITLE: NOP", 0},
      // A translated statement with a typo still fails.
      {"|MOV|A", "|MOVE.4|[MBS]+,A\n|   | ^ 42", 1},
  };
  for (const auto& c : cases) {
    for (bool sizes : {true, false}) {
      PassOptions options;
      options.withSizes = sizes;
      options.words = &testRules();
      options.report = true;
      const std::string input = tabs(c.source) + "\r\n";
      std::string expected = expectedLines(c.output);
      if (!sizes)
        for (size_t at; (at = expected.find("MOVE.4")) != std::string::npos;) expected.replace(at, 6, "MOVE");
      const PassOutput general = translateWithGeneralCore(input, options);
      EXPECT_EQ(general.file, expected) << c.source;
      EXPECT_EQ(general.errors, c.errors) << c.source;
      EXPECT_EQ(passDifference(translateWithFastCore(input, options), general), "") << c.source;
    }
  }
}

/// The doubt of each record of a pass: "CAUSE@COLUMN", or empty where a record has none.
std::vector<std::string> doubtsOf(const PassOutput& out) {
  std::vector<std::string> doubts;
  std::string_view bytes = out.findings;
  Finding f;
  while (readFinding(bytes, f))
    doubts.push_back(f.doubt == Doubt::kNone
                         ? ""
                         : std::string(doubtText(f.doubt)).substr(0, 12) + "@" + std::to_string(f.doubtCol));
  return doubts;
}

// The rule forms that real directives need: names (NEC's type wrapper dropped, the names joined
// by commas) and bits (NEC's bit notation written address:#bit), each read back as a list of
// names or of values: what they cannot write as CALM is a doubt at its place. Through both
// cores, with data sizes and without.
TEST(WordList, NamesAndBitsForms) {
  WordList list;
  ASSERT_EQ(readWordList("EXTRN = .IMPORT names\nPUBLIC = .EXPORT names\nBIT = = bits\n", list), "");
  const struct {
    const char* source;
    const char* output;
    const char* doubt;  ///< the first bytes of its cause and its column; empty: none
  } cases[] = {
      {"|EXTRN|CODE (KEYSCAN, KEYINIT, DISPINIT)", "|.IMPORT|KEYSCAN,KEYINIT,DISPINIT", ""},
      {"|EXTRN|BIT (F_DIRTY) ; flags", "|.IMPORT|F_DIRTY; flags", ""},
      {"|extrn|data(a), code (b,c)", "|.IMPORT|A,B,C", ""},
      {"|EXTRN|NUMBER (N1)", "|.IMPORT|N1", ""},
      {"|EXTRN|X, y", "|.IMPORT|X,Y", ""},
      {"|PUBLIC|START, MAIN", "|.EXPORT|START,MAIN", ""},
      {"|EXTRN|CODE (A, B", "|.IMPORT|CODE (A, B", "a word or a @13"},
      {"|EXTRN|CODE (A+1)", "|.IMPORT|A+1", "no name wher@15"},
      {"|EXTRN|'X'", "|.IMPORT|\"X\"", "no name wher@8"},
      {"FLAG1|BIT|FLAGS0.0", "FLAG1|=|FLAGS0:#0", ""},
      {"F2 BIT 0FF5H.3 ; c", "F2 = 16'FF5:#3; c", ""},
      {"F5 BIT FLAG1, 20h.1", "F5 = FLAG1, 16'20:#1", ""},
      {"F3 BIT @H+X.1", "F3 = @H+X.1", "a bit by a r@8"},
      {"F4 BIT x.@l", "F4 = x.@l", "a bit by a r@8"},
      {"F6 BIT 20H.1.2", "F6 = 16'20:#1.2", "a second bit@8"},
  };
  for (const auto& c : cases) {
    for (bool sizes : {true, false}) {
      PassOptions options;
      options.withSizes = sizes;
      options.words = &list;
      options.report = true;
      const std::string input = tabs(c.source) + "\r\n";
      const PassOutput general = translateWithGeneralCore(input, options);
      EXPECT_EQ(general.file, expectedLines(c.output)) << c.source;
      EXPECT_EQ(doubtsOf(general), std::vector<std::string>{c.doubt}) << c.source;
      EXPECT_EQ(passDifference(translateWithFastCore(input, options), general), "") << c.source;
      options.report = false;
      EXPECT_EQ(
          passDifference(translateWithFastCore(input, options), translateWithGeneralCore(input, options)), "")
          << c.source;
    }
  }
}

/// What the records of a pass say of each statement: "WORD by RULE name NAME fault N", the
/// parts that apply, a line each.
std::vector<std::string> decisionsOf(const PassOutput& out) {
  std::vector<std::string> lines;
  std::string_view bytes = out.findings;
  Finding f;
  while (readFinding(bytes, f)) {
    std::string line = f.leftAsWritten() ? "left " + std::string(f.word) : "by " + std::string(f.ruleWord);
    if (!f.name.empty()) line += " name " + std::string(f.name);
    if (f.errNo != 0) line += " fault " + std::to_string(f.errNo) + "@" + std::to_string(f.sourceCol);
    lines.push_back(line);
  }
  return lines;
}

// A directive written behind the name it defines (NAME BIT 20H.0) is decided by the
// directive's rule, ahead of the name's own; a macro's definition by MACRO, its uses by the
// macro's name; a name whose directive has no rule by its own rule. Without a rule, a
// statement of NEC's directives that take a name in front is named by the directive. A word
// behind a label, or followed by more than a blank, is no directive behind a name. Through
// both cores.
TEST(WordList, DirectivesBehindTheirNames) {
  WordList list;
  ASSERT_EQ(
      readWordList("BIT = DEFBIT expressions\nMACRO comment\nOUTNB keep\nFLAG2 keep\nFLAG3 comment\n", list),
      "");
  const struct {
    const char* source;
    const char* output;
    const char* decision;  ///< with the list
    const char* unlisted;  ///< without it
  } cases[] = {
      {"FLAG1|BIT|20H.0", "FLAG1|DEFBIT|16'20.0", "by BIT name FLAG1", "left BIT name FLAG1 fault 46@7"},
      {"TXD BIT PORT2.0 ; c", "TXD DEFBIT PORT2.0; c", "by BIT name TXD", "left BIT name TXD fault 46@5"},
      {"bit1|bit|0ff0h.@l", "bit1|DEFBIT|16'FF0.@L", "by BIT name BIT1", "left BIT name BIT1 fault 46@6"},
      {"FLAG2 BIT 1", "FLAG2 DEFBIT 1", "by BIT name FLAG2", "left BIT name FLAG2 fault 46@7"},
      {"OUTNB|MACRO|PRT,VAL", ";OUTNB|MACRO|PRT,VAL", "by MACRO name OUTNB",
       "left MACRO name OUTNB fault 46@7"},
      {"DELAY MACRO", ";DELAY MACRO", "by MACRO name DELAY", "left MACRO name DELAY fault 46@7"},
      {"|OUTNB|PORT3,0FH", "|OUTNB|PORT3,0FH", "by OUTNB", "left OUTNB fault 46@8"},
      {"OUTNB PORT3 ; a use", "OUTNB PORT3 ; a use", "by OUTNB", "left OUTNB fault 46@7"},
      {"FLAG3 BYTES 1", ";FLAG3 BYTES 1", "by FLAG3", "left FLAG3 fault 46@7"},
      {"L1: FLAG4 BIT 1", "L1: FLAG4 BIT 1", "left FLAG4 fault 46@11", "left FLAG4 fault 46@11"},
      {"FLAG5 BIT,1", "FLAG5 BIT,1", "left FLAG5 fault 46@7", "left FLAG5 fault 46@7"},
  };
  for (const auto& c : cases) {
    const std::string input = tabs(c.source) + "\r\n";
    PassOptions options;
    options.report = true;
    options.words = &list;
    const PassOutput general = translateWithGeneralCore(input, options);
    std::string expected = expectedLines(c.output);
    if (general.errors > 0) expected = general.file;  // marked as before: the markers are not the point here
    EXPECT_EQ(general.file, expected) << c.source;
    EXPECT_EQ(decisionsOf(general), std::vector<std::string>{c.decision}) << c.source;
    EXPECT_EQ(passDifference(translateWithFastCore(input, options), general), "") << c.source;
    options.words = nullptr;
    const PassOutput unlisted = translateWithGeneralCore(input, options);
    EXPECT_EQ(decisionsOf(unlisted), std::vector<std::string>{c.unlisted}) << c.source;
    EXPECT_EQ(passDifference(translateWithFastCore(input, options), unlisted), "") << c.source;
  }
}

// A word behind a name one edit from a directive that defines the name (EQU, SET, CSEG, DSEG,
// BIT, MACRO, BSEG) is a typo: the statement is left as written, named by it, whatever rule the
// name has; a rule for the typo decides it. NEC's own directives near them, mnemonics and a
// word behind a directive that no name stands in front of (EXTRN) are no typos. Through both
// cores, with the report and /L (whose lines ask whether the directive was meant).
TEST(WordList, TyposBehindAName) {
  WordList names;
  ASSERT_EQ(readWordList("DEBNCE keep\nFLAG keep\nBIT = = bits\nEXTRN = .IMPORT names\n", names), "");
  WordList typos;
  ASSERT_EQ(readWordList("EUQ keep\n", typos), "");
  const struct {
    const char* source;
    const WordList* words;
    const char* decision;
    const char* meant;  ///< the directive the cause asks for; empty: no typo
  } cases[] = {
      {"DEBNCE EUQ 4", nullptr, "left EUQ name DEBNCE fault 46@8", "EQU"},
      {"DEBNCE EUQ 4", &names, "left EUQ name DEBNCE fault 46@8", "EQU"},
      {"DEBNCE EUQ 4", &typos, "by EUQ name DEBNCE", ""},
      {"FLAG|BTI|20H.1", &names, "left BTI name FLAG fault 46@6", "BIT"},
      {"OUTNB|MACR|PRT,VAL", nullptr, "left MACR name OUTNB fault 46@7", "MACRO"},
      {"CODE CSGE 100H", nullptr, "left CSGE name CODE fault 46@6", "CSEG"},
      {"RAM DSEEG 20H", nullptr, "left DSEEG name RAM fault 46@5", "DSEG"},
      {"LIMIT STE 3 ; c", nullptr, "left STE name LIMIT fault 46@7", "SET"},
      {"BITS BSGE", nullptr, "left BSGE name BITS fault 46@6", "BSEG"},
      // No typos: NEC's directive DBIT, a mnemonic, a word that ends at a comma, EXTRN's operand.
      {"F1 DBIT", nullptr, "left F1 fault 46@4", ""},
      {"M1 SEL MB1", nullptr, "left M1 fault 46@4", ""},
      {"OUTNB BITS,3", nullptr, "left OUTNB fault 46@7", ""},
      {"|EXTRN|BIT (F_DIRTY)", nullptr, "left EXTRN fault 46@8", ""},
      {"|EXTRN|BIT (F_DIRTY)", &names, "by EXTRN", ""},
      {"|extrn|CODE (KEYSCAN)", &names, "by EXTRN", ""},
  };
  for (const auto& c : cases) {
    const std::string input = tabs(c.source) + "\r\n";
    PassOptions options;
    options.report = true;
    options.located = true;
    options.words = c.words;
    const PassOutput general = translateWithGeneralCore(input, options);
    EXPECT_EQ(decisionsOf(general), std::vector<std::string>{c.decision}) << c.source;
    const std::string asked =
        std::string(c.meant).empty() ? "did you mean" : "did you mean " + std::string(c.meant) + "?";
    EXPECT_EQ(general.console.find(asked) != std::string::npos, !std::string(c.meant).empty())
        << general.console;
    EXPECT_EQ(passDifference(translateWithFastCore(input, options), general), "") << c.source;
    options.report = false;
    EXPECT_EQ(passDifference(translateWithFastCore(input, options), translateWithGeneralCore(input, options)),
              "")
        << c.source;
  }
  // The starting list gives the typo a comment line, and the name no rule.
  const std::string list = startingWordList(nullptr, {{"EUQ", 1, 1, {{"DEBNCE"}, false}}});
  EXPECT_NE(list.find("\n# EUQ: did you mean EQU?  # 1 statement in 1 file\n"), std::string::npos) << list;
  EXPECT_EQ(list.find("DEBNCE keep"), std::string::npos) << list;
}

// PUBLIC, which KESTRAVO makes a comment, is decided by a rule of its own; without one its
// statement is noted as made a comment (its names are not exported), in both cores.
TEST(WordList, PublicDecidedOrNotedAsMadeAComment) {
  WordList list;
  ASSERT_EQ(readWordList("public = .EXPORT expressions\n", list), "");
  const std::string input = tabs("|PUBLIC|START,low MAINLP|; exports\r\nL1: public x\r\n");
  PassOptions options;
  options.report = true;
  options.words = &list;
  const PassOutput decided = translateWithGeneralCore(input, options);
  EXPECT_EQ(decided.file, expectedLines("|.EXPORT|START,( MAINLP) .AND. 16'FF; exports\nL1: .EXPORT X"));
  EXPECT_EQ(decisionsOf(decided), (std::vector<std::string>{"by PUBLIC", "by PUBLIC"}));
  EXPECT_EQ(passDifference(translateWithFastCore(input, options), decided), "");
  options.words = nullptr;
  const PassOutput noted = translateWithGeneralCore(input, options);
  EXPECT_EQ(noted.file, expectedLines("|; PUBLIC|START,low MAINLP|; exports\nL1: ; PUBLIC x"));
  std::string_view bytes = noted.findings;
  Finding f;
  for (const auto& [line, column, names] : {std::tuple{1, 2, "START,low MAINLP"}, std::tuple{2, 5, "x"}}) {
    ASSERT_TRUE(readFinding(bytes, f));
    EXPECT_EQ(f.line, line);
    EXPECT_EQ(f.doubt, Doubt::kPublicCommentedOut);
    EXPECT_EQ(f.doubtCol, column);
    EXPECT_EQ(f.expression, names);
  }
  EXPECT_EQ(passDifference(translateWithFastCore(input, options), noted), "");
}

// A rule for a file's name writes the operand as this run names the file's translation: its
// parentheses and quotes taken off, its extension replaced by the outputs' (kept in front of it
// with --keep-ext), the path and a comment kept; a blank between the word and the name.
TEST(WordList, FileNamesAsTheirTranslationsAreNamed) {
  WordList list;
  ASSERT_EQ(readWordList("$INCLUDE = .INS file\ninclude = INCLUDE file\n", list), "");
  const struct {
    const char* source;
    const char* output;       ///< one file (.OUT)
    const char* calm;         ///< --ext .calm
    const char* keptAndCalm;  ///< --ext .calm --keep-ext
  } cases[] = {
      {"$INCLUDE (PORTS.INC)", ".INS PORTS.OUT", ".INS PORTS.calm", ".INS PORTS.INC.calm"},
      {"$include (inc/keys.inc) ; c", ".INS inc/keys.OUT ; c", ".INS inc/keys.calm ; c",
       ".INS inc/keys.inc.calm ; c"},
      {"$INCLUDE(X.INC)", ".INS X.OUT", ".INS X.calm", ".INS X.INC.calm"},
      {"$INCLUDE ( 'a.b.inc' )", ".INS a.b.OUT", ".INS a.b.calm", ".INS a.b.inc.calm"},
      {"$INCLUDE (lib.d\\noext)", ".INS lib.d\\noext.OUT", ".INS lib.d\\noext.calm",
       ".INS lib.d\\noext.calm"},
      {"$INCLUDE (.hidden)", ".INS .hidden.OUT", ".INS .hidden.calm", ".INS .hidden.calm"},
      {"$INCLUDE", ".INS", ".INS", ".INS"},
      {"|include|\"stddef75.inc\"", "|INCLUDE|stddef75.OUT", "|INCLUDE|stddef75.calm",
       "|INCLUDE|stddef75.inc.calm"},
  };
  for (const auto& c : cases) {
    const std::string input = tabs(c.source) + "\r\n";
    for (int naming = 0; naming < 3; ++naming) {
      PassOptions options;
      options.words = &list;
      options.report = true;
      options.outputExtension = naming == 0 ? ".OUT" : ".calm";
      options.keepSourceExtension = naming == 2;
      const PassOutput general = translateWithGeneralCore(input, options);
      EXPECT_EQ(general.file, expectedLines(naming == 0   ? c.output
                                            : naming == 1 ? c.calm
                                                          : c.keptAndCalm))
          << c.source;
      EXPECT_EQ(general.errors, 0) << c.source;
      EXPECT_EQ(passDifference(translateWithFastCore(input, options), general), "") << c.source;
    }
  }
}

// A typo is told from a directive: its fault's cause asks whether the word meant was meant, the
// starting list gives it no rule (a comment line instead, so that the list as written still
// fails on it), and a rule the engineer writes for it still decides it.
TEST(WordList, TyposToldFromDirectives) {
  const std::string input = tabs("|MVO|A,B\r\n|crl1|FLAG.1\r\n|ENDM\r\n|TITLE|'X'\r\n");
  PassOptions options;
  options.report = true;
  options.located = true;
  const PassOutput out = translateWithGeneralCore(input, options);
  EXPECT_NE(
      out.console.find("in.asm:1:6: error: end of statement expected; MVO: did you mean MOV? MVO is not "
                       "translated: the statement is left as written [46]\r\n"),
      std::string::npos)
      << out.console;
  EXPECT_NE(out.console.find("CRL1: did you mean CLR1?"), std::string::npos);
  EXPECT_EQ(out.console.find("ENDM: did you mean"), std::string::npos);
  std::vector<WordUse> uses = {
      {"MVO", 1, 1, {}}, {"CRL1", 2, 1, {}}, {"ENDM", 3, 1, {}}, {"TITLE", 4, 1, {}}};
  const std::string list = startingWordList(nullptr, uses);
  EXPECT_NE(list.find("\n# MVO: did you mean MOV?  # 1 statement in 1 file\n"), std::string::npos) << list;
  EXPECT_NE(list.find("\n# CRL1: did you mean CLR1?  # 2 statements in 1 file\n"), std::string::npos) << list;
  EXPECT_NE(list.find("\n# ENDM: the end of a macro"), std::string::npos) << list;
  EXPECT_NE(list.find("\nTITLE = .TITLE "), std::string::npos) << list;
  WordList read;
  ASSERT_EQ(readWordList(list, read), "");
  EXPECT_EQ(read.find("MVO"), nullptr);
  WordList decided;
  ASSERT_EQ(readWordList("MVO keep\nCRL1 comment\n", decided), "");
  options.words = &decided;
  const PassOutput kept = translateWithGeneralCore(input, options);
  EXPECT_EQ(decisionsOf(kept)[0], "by MVO");
  EXPECT_EQ(decisionsOf(kept)[1], "by CRL1");
  EXPECT_EQ(passDifference(translateWithFastCore(input, options), kept), "");
}

// The starting list proposes CALM's word where one plainly exists, with what it is; a control
// line a comment; else the statement kept; and no rule where none can write CALM (MACRO, ENDM).
// It reads back as a list, and every word it proposes is CALM's.
TEST(WordList, TheStartingListProposesCalmsWords) {
  const struct {
    const char* word;
    const char* line;  ///< how its line begins
  } cases[] = {
      {"TITLE", "TITLE = .TITLE "},
      {"EXTRN", "EXTRN = .IMPORT names "},
      {"PUBLIC", "PUBLIC = .EXPORT names "},
      {"$INCLUDE", "$INCLUDE = .INS file "},
      {"IF", "IF = .IF expressions "},
      {"ELSE", "ELSE = .ELSE "},
      {"ENDIF", "ENDIF = .ENDIF "},
      {"DW", "DW = .16 expressions "},
      {"$EJECT", "$EJECT = .PAGE "},
      {"BIT", "BIT = = bits "},
      {"NAME", "NAME comment "},
      {"CSEG", "CSEG keep "},
      {"$TITLE", "$TITLE comment "},
      {"CPU", "CPU keep "},
      {"OUTNB", "OUTNB keep "},
      {"MACRO", "# MACRO: no rule writes"},
      {"ENDM", "# ENDM: the end of a macro"},
  };
  std::vector<WordUse> uses;
  for (const auto& c : cases) uses.push_back({c.word, 1, 1, {}});
  const std::string list = startingWordList(nullptr, uses);
  for (const auto& c : cases) {
    std::string line = "\n";
    line.append(c.line);
    EXPECT_NE(list.find(line), std::string::npos) << c.word << "\n" << list;
  }
  WordList read;
  ASSERT_EQ(readWordList(list, read), "");
  EXPECT_EQ(read.rules().size(), std::size(cases) - 2);
  EXPECT_EQ(read.find("MACRO"), nullptr);
}

// The starting list of a translation with a list begins with that list as it was (comments,
// order, spacing, its line ends), then adds the words this translation left as written; it
// reads back into the same rules and more.
TEST(WordList, AStartingListBeginsWithTheListGiven) {
  const std::string given = "# our port\r\nTITLE   = .TITLE   # title\r\n\r\n  cpu comment\r\nZED keep";
  WordList list;
  ASSERT_EQ(readWordList(given, list), "");
  const std::string starting =
      startingWordList(&list, {{"EXTRN", 2, 1, {}}, {"BIT", 1, 1, {{"FLAG1"}, false}}});
  EXPECT_EQ(starting.substr(0, given.size() + 1), given + "\n");
  EXPECT_EQ(starting.substr(given.size() + 1),
            "\n# The words left as written in this translation, the most frequent first.\n"
            "EXTRN = .IMPORT names   # CALM imports names: EXTRN CODE (A, B) gives .IMPORT A,B; 2 statements "
            "in 1 file\n"
            "BIT = = bits            # FLAG1 BIT 20H.0 gives FLAG1 = 16'20:#0, an assignment as EQU gives; 1 "
            "statement "
            "in 1 file: FLAG1\n");
  WordList again;
  ASSERT_EQ(readWordList(starting, again), "");
  EXPECT_EQ(again.rules().size(), list.rules().size() + 2);
  EXPECT_EQ(again.find("ZED")->action, WordRule::Action::kKeep);
}

// Without a word list nothing changes: the same statements are left as written, with faults.
TEST(WordList, WithoutAListNothingChanges) {
  PassOptions options;
  const PassOutput out =
      translateWithGeneralCore(tabs("|TITLE|'KEYS'\r\n|cpu|75104\r\n$INCLUDE (X)\r\n"), options);
  EXPECT_EQ(out.errors, 3);
  EXPECT_EQ(out.file, expectedLines("|TITLE|'KEYS'\n|     |^ 46\n|cpu|75104\n|   |^ 46\n$INCLUDE (X)\n^ 46"));
}

// The random sources' word list decides statements of the formed statements (so that the
// differential and the fuzz property, which use it, see rules at work), the same in both cores.
TEST(WordList, RandomSourcesMeetTheirRules) {
  WordList list;
  ASSERT_EQ(readWordList(randomWordList(), list), "");
  std::mt19937 random(7);
  PassOptions options;
  options.report = true;
  options.words = &list;
  long long decided = 0;
  for (int k = 0; k < 20; ++k) {
    std::string input = randomSource(random, 100);
    for (int n = 0; n < 100; ++n) input += formedStatement(random) + "\r\n";
    const PassOutput general = translateWithGeneralCore(input, options);
    EXPECT_EQ(passDifference(translateWithFastCore(input, options), general), "");
    std::string_view bytes = general.findings;
    Finding f;
    while (readFinding(bytes, f)) decided += f.handledByRule();
  }
  EXPECT_GE(decided, 50) << decided;
}

// The starting lists that the report writes (NAME.words) read back as word lists: every
// fixture's, with a list given and without.
TEST(WordList, TheReportsStartingListsReadBack) {
  namespace fs = std::filesystem;
  int lists = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(KESTRAVO_SOURCE_DIR) / "tests" / "fixtures")) {
    if (entry.path().extension() != ".words") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WordList list;
    EXPECT_EQ(readWordList(text, list), "") << entry.path();
    ++lists;
  }
  EXPECT_GE(lists, 3);
}

}  // namespace
}  // namespace kestravo
