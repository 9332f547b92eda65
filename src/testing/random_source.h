#pragma once

// For tests: random sources for the differential test, the stress test and the fuzz seeds:
// statements of the vocabulary (vocabulary/nec_words.h) with operands built of the pieces
// operands are made of, tricky statements, stray bytes at field boundaries. The same seed
// gives the same source.
//
// Tested by: the tests that use it.

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "vocabulary/nec_words.h"

namespace kestravo {

/// One random statement of a class that is easy to get wrong, now and then in small letters:
/// names with "_" and "?" beside operator words, suffix letters on what is no number, numbers
/// with a quoted radix beside others, character constants beside numbers, the auto-step
/// operands on every two-operand mnemonic, fields far to the right behind long labels and
/// runs of blanks, bit operands with "@L" and "@H+", and labels of one letter before strings.
inline std::string trickyStatement(std::mt19937& random) {
  const auto pick = [&](std::initializer_list<const char*> items) {
    return std::string(items.begin()[random() % items.size()]);
  };
  std::string statement;
  switch (random() % 8) {
    case 0:
      statement = pick({"X", "Q", "LOOP", "A1"}) + pick({"_", "?", "__"}) +
                  pick({"AND", "OR", "XOR", "NOT", "MOD", "SHL", "SHR", "HIGH", "LOW"});
      if (random() % 2)
        statement = pick({"AND", "OR", "HIGH", "NOT", "_", "?"}) + pick({"_", "?"}) + pick({"X", "1", "Y2"});
      statement =
          pick({"V EQU ", "\tMOV\tA,#", "\tDB\t"}) + statement + pick({"", "+1", " AND 0FH", " OR X_OR"});
      break;
    case 1:
      statement = pick({"\tDS\t", "\tMOV\tA,#", "N EQU "}) + pick({"1", "10", "12", "0", "9", "7"}) +
                  pick({"B", "D", "H", "O", "Q", "X"}) +
                  pick({"O", "Q", "X", "H", "_", "?", "G", "", "B", "D"});
      break;
    case 2:
      statement = pick({"R EQU ", "\tMOV\tA,#", "\tORG\t"}) +
                  pick({"B'1", "X'F", "O'17", "H'1F", "D'9", "Q'7"}) + pick({"+", "-", "*", "", "'"}) +
                  pick({"X'F", "B'101", "0FH", "'A'", "$", "H'1F", "1BO"});
      break;
    case 3:
      statement = pick({"C EQU ", "\tMOV\tA,#", "\tDB\t"}) + pick({"0FH", "07H", "1", "12H", "0AH", "'\"'"}) +
                  pick({"+", "", "-"}) + pick({"'\"'", "'A'", "''''", "'0'", "0FFH", "10B"});
      break;
    case 4:
      statement = "\t";
      statement += pick({"MOV", "XCH", "AND", "OR", "XOR", "ADDS", "ADDC", "SUBS", "SUBC", "SKE"}) + "\t";
      statement +=
          random() % 3 ? pick({"A", "XA"}) + "," + pick({"@HL+", "@HL-"}) : pick({"@HL+", "@HL-"}) + ",A";
      break;
    case 5: {
      std::string label;
      for (unsigned n = random() % 40; n > 0; --n)
        label += static_cast<char>(n % 4 == 1 && !label.empty() ? '0' + n % 10 : 'A' + random() % 26);
      std::string blanks;
      for (unsigned n = 1 + random() % 60; n > 0; --n) blanks += random() % 3 ? ' ' : '\t';
      statement = (label.empty() ? "" : label + pick({":", ":", " "})) + blanks +
                  pick({"MOV\tA,B", "NOP", "EQU 0FH", "SET1\t@H+X.@L", "DB\t'AB',1"});
      break;
    }
    case 6:
      statement = "\t";
      statement +=
          pick({"SET1\t", "CLR1\t", "SKT\t", "SKF\t", "SKTCLR\t", "AND1\tCY,", "OR1\tCY,", "MOV1\tCY,"}) +
          pick({"@H+X.@L", "A.B.@L", "@H+0FH.3", "X.@L.@L", "@H+X", "0FB0H.@L", "@H+X.Y.@L"});
      break;
    default:
      statement = std::string(1, static_cast<char>('A' + random() % 26)) + pick({":", ":\t", ": ", ":  "}) +
                  pick({"DB", "DB\t", "db "}) + pick({" 'XY'", "'X'", "\t'AB',0", " 1,'Z'", " 'IT''S'"}) +
                  pick({"", " ; c", ";c"});
      break;
  }
  if (random() % 3 == 0) {
    for (char& c : statement)
      if (c >= 'A' && c <= 'Z' && random() % 2) c = static_cast<char>(c - 'A' + 'a');
  }
  return statement;
}

/// A statement and the places between its fields: in front of it, behind the label, in front
/// of and behind the first word, each operand and each comma, in front of the comment, and
/// at its end.
struct FormedStatement {
  std::string text;
  std::vector<size_t> boundaries;
};

/// A statement's words: the name of a definition in front of its word (or none), the word,
/// and the operands as pieces: each operand, and each comma with the blanks around it.
struct DrawnStatement {
  std::string name;
  std::string mnemonic;
  std::vector<std::string> operands;
};

/// A statement of the vocabulary drawn at random: the pieces that operands are made of
/// (registers, pairs, memory forms, immediates, bit operands, expressions of names, numbers with
/// suffixes or a quoted radix, character constants, $ and the operator words), the words of a
/// statement with operands of its shape (or of a first word left as written), and the statement
/// formed of them.
struct StatementDraw {
  std::mt19937& random;

  std::string pick(std::initializer_list<const char*> items) {
    return std::string(items.begin()[random() % items.size()]);
  }
  std::string blanks(unsigned least) {
    std::string run;
    for (unsigned n = least + random() % 4; n > 0; --n) run += random() % 3 ? ' ' : '\t';
    return run;
  }
  std::string expression(int depth) {
    std::string e;
    switch (random() % 9) {
      case 0:
        e = pick({"X", "LOOP", "A_1", "Q?", "R1B", "ab", "HIGHER", "TABLE", "CY"});
        break;
      case 1:
        e = pick(
            {"1", "12", "0FFH", "0AH", "10B", "17O", "7Q", "99D", "1BH", "2B", "0", "1E", "0FB0H", "00H"});
        break;
      case 2:
        e = pick({"H'1F", "B'101", "O'17", "D'9", "X'f", "Q'7"});
        break;
      case 3:
        e = pick({"'A'", "'\"'", "''''", "' '", "'a'", "';'", "','"});
        break;
      case 4:
        e = pick({"$", "$+2", "$1", "$A"});
        break;
      case 5:
        if (depth < 3) e = pick({"HIGH ", "LOW ", "NOT "}) + expression(depth + 1);
        if (depth < 3 && random() % 2) e = "(" + expression(depth + 1) + ")";
        break;
      default:
        if (depth < 3)
          e = expression(depth + 1) +
              pick({"+", "-", "*", "/", " AND ", " OR ", " XOR ", " MOD ", " SHL ", " SHR "}) +
              expression(depth + 1);
    }
    return e.empty() ? std::string("Y") : e;
  }
  std::string data() {
    switch (random() % 6) {
      case 0:
        return pick({"A", "X", "H", "L", "D", "E", "B", "C"});
      case 1:
        return pick({"XA", "HL", "DE", "BC", "XA'", "BC'"});
      case 2:
        return pick({"@HL", "@DE", "@DL", "@HL+", "@HL-"});
      case 3:
        return "#" + expression(0);
      default:
        return expression(0);
    }
  }
  std::string bit() {
    switch (random() % 5) {
      case 0:
        return std::string("CY");
      case 1:
        return expression(1) + ".@L";
      case 2:
        return "@H+" + expression(1) + "." + expression(2);
      default:
        return expression(1) + "." + expression(2);
    }
  }
  std::string comma() { return blanks(0).substr(0, random() % 2) + "," + blanks(0).substr(0, random() % 2); }
  /// A word of the vocabulary from first to last (NecWord's order groups them by their operands).
  std::string word(vocabulary::NecWord first, vocabulary::NecWord last) {
    const auto words = vocabulary::wordsFromTo(first, last);
    return std::string(words[random() % words.size()].spelling);
  }

  /// The words of a statement of the vocabulary, with operands of its shape, or of a first
  /// word left as written.
  DrawnStatement drawWords() {
    using vocabulary::NecWord;
    DrawnStatement d;
    std::string& name = d.name;
    std::string& mnemonic = d.mnemonic;
    std::vector<std::string>& operands = d.operands;
    switch (random() % 11) {
      case 10:
        // A first word left as written: with a rule of randomWordList or without; a control line;
        // a directive behind the name it defines.
        mnemonic = pick({"HIGH", "low", "PORT", "X", "CY", "MB", "Loop", "TITLE", "cpu", "$A", "$pc",
                         "$EJECT", "BIT", "MACRO", "bit", "PUBLIC"});
        if (random() % 3) operands = {expression(0), comma(), expression(0)};
        if (mnemonic[0] != '$' && random() % 3 == 0) name = pick({"FLAG1", "OUTNB", "X", "TITLE"});
        break;
      case 0:
      case 1:
        mnemonic = word(NecWord::kMov, NecWord::kSke);
        operands = {data(), comma(), data()};
        break;
      case 2:
        mnemonic = word(NecWord::kAnd1, NecWord::kMov1);
        operands = {bit(), comma(), bit()};
        break;
      case 3:
        mnemonic = word(NecWord::kSkt, NecWord::kNot1);
        operands = {bit()};
        break;
      case 4:
        mnemonic = word(NecWord::kBr, NecWord::kTcall);
        operands = {pick({"!", "$", "", ""}) + (random() % 4 ? expression(0) : pick({"PCDE", "PCXA", ""}))};
        break;
      case 5: {
        mnemonic = word(NecWord::kIn, NecWord::kGeti);
        const unsigned k = random() % 11;
        static const char* const kPairs[][2] = {
            {"A", "PORT3"}, {"PORT0", "XA"}, {"XA", "@PCDE"}, {"XA", "@PCXA"}};
        if (k < 4)
          operands = {kPairs[k][0], comma(), kPairs[k][1]};
        else
          operands = {pick({"HL", "A", "MB3", "RB1", "MB", "IET0", ""})};
        if (random() % 3 == 0) operands.back() += data();
        break;
      }
      case 6:
        mnemonic = word(NecWord::kDb, NecWord::kPublic);
        operands = {expression(0)};
        for (unsigned n = random() % 3; n > 0; --n) {
          operands.push_back(comma());
          operands.push_back(expression(0));
        }
        if (random() % 4 == 0) operands = {pick({"HEX", "bin", "OCT", "DEC", "TEN", "10"})};
        break;
      case 7:
        mnemonic = word(NecWord::kNot, NecWord::kStop);
        if (random() % 2) operands = {pick({"A", "BC", "HL", "XA"})};
        break;
      default:
        name = pick({"C", "COUNT", "V1"});
        mnemonic =
            std::string(vocabulary::kDefinitionWords[random() % std::size(vocabulary::kDefinitionWords)]);
        if (random() % 8) operands = {expression(0)};
    }
    return d;
  }

  /// The statement, with the places between its fields.
  FormedStatement formed() {
    const DrawnStatement d = drawWords();
    const std::string& name = d.name;
    const std::string& mnemonic = d.mnemonic;
    const std::vector<std::string>& operands = d.operands;
    FormedStatement s;
    const auto cut = [&s] { s.boundaries.push_back(s.text.size()); };
    cut();
    if (random() % 4 == 0) {
      s.text = pick({"L", "LOOP", "L_1?"}) + ":";
      cut();
    }
    if (!name.empty()) {
      s.text += name;
      cut();
      s.text += blanks(1);
    } else {
      s.text += blanks(s.text.empty() && random() % 2 ? 1 : 0);
    }
    cut();
    s.text += mnemonic;
    cut();
    bool anyOperand = false;
    for (const std::string& piece : operands) anyOperand = anyOperand || !piece.empty();
    if (anyOperand) {
      s.text += blanks(1);
      for (const std::string& piece : operands) {
        cut();
        s.text += piece;
      }
      cut();
    }
    if (random() % 3 == 0) {
      s.text += blanks(0);
      cut();
      s.text += pick({"; c", ";", "; it's"});
    }
    cut();
    if (random() % 3 == 0)
      for (char& c : s.text)
        if (c >= 'A' && c <= 'Z' && random() % 2) c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
};

/// A statement of the vocabulary with operands built from the pieces that operands are made
/// of (registers, pairs, memory forms, immediates, bit operands, expressions of names, numbers
/// with suffixes or a quoted radix, character constants, $ and the operator words), now and
/// then with a label, blanks and TABs of any length, a comment, small letters: mostly valid
/// statements, so that the fast core takes most of them.
inline FormedStatement formedStatementWithBoundaries(std::mt19937& random) {
  return StatementDraw{random}.formed();
}

/// The text of formedStatementWithBoundaries.
inline std::string formedStatement(std::mt19937& random) {
  return formedStatementWithBoundaries(random).text;
}

/// A byte of any value but Ctrl-Z, which would end the input: a NUL, another control byte,
/// DEL, a byte from 0x80 up, or any, each about as often.
inline char anyByte(std::mt19937& random) {
  for (;;) {
    unsigned c;
    switch (random() % 5) {
      case 0:
        c = 0;
        break;
      case 1:
        c = random() % 0x20;
        break;
      case 2:
        c = 0x7F;
        break;
      case 3:
        c = 0x80 + random() % 0x80;
        break;
      default:
        c = random() % 0x100;
    }
    if (c != 0x1A) return static_cast<char>(c);
  }
}

/// A formed statement with one to three bytes of any value (anyByte) at the places between
/// its fields, each inserted there or put in place of the byte there.
inline std::string statementWithStrayBytes(std::mt19937& random) {
  FormedStatement s = formedStatementWithBoundaries(random);
  for (unsigned n = 1 + random() % 3; n > 0; --n) {
    const size_t at = s.boundaries[random() % s.boundaries.size()];
    const char c = anyByte(random);
    if (random() % 2 && at < s.text.size()) {
      s.text[at] = c;
    } else {
      s.text.insert(at, 1, c);
      for (size_t& b : s.boundaries)
        if (b > at) ++b;
    }
  }
  return s.text;
}

/// A word list for random sources: a rule of every form for words that they hold as first
/// words left as written (operator words, names, a control word), directives behind names, and
/// PUBLIC; the words written CALM's or without a point.
inline const char* randomWordList() {
  return "HIGH keep\nLOW comment\nPORT = O_PORT\nX = .IMPORT expressions\nCY = CARRY expressions\nMB keep\n"
         "LOOP = .LOC\n$A = .IF expressions\n$PC comment\nBIT = = bits\nMACRO comment\n"
         "PUBLIC = .EXPORT names\nA = .IMPORT names\nEXTRN = .IMPORT names\n";
}

/// A random NEC source that crosses every place where a chunk boundary could go wrong:
/// faulty statements (reports and marker lines), DB lists, lines far over 254 bytes, CR, LF
/// and CR LF ends, blank lines, bytes 0x80-0xFF, sometimes a Ctrl-Z and sometimes no last
/// line end; and, a fifth of the lines, the statements of trickyStatement. `lines` is about
/// the number of lines.
inline std::string randomSource(std::mt19937& random, int lines) {
  static const char* const kStatements[] = {
      "\tMOV\tA,@HL",   "LOOP: 123",           "\tMOV\tA",         "*comment",           "X EQU 1,2",
      "CODE CSEG 100H", "\tDB\t'AB',1,'C'",    "\tDB\t1,'X' ; c",  "L1: NOP ; n",        "\tBR\t!LOOP",
      "\tEND\t'",       "\tmov\ta,#'a' junk",  "; only a comment", "\tXCH\tA,@HL+",      "LABEL : NOP",
      "\tSKT\t0FB0H.2", "\tAND1\tCY,0FB0H.@L", "\tDB\t'IT''S',0",  "V SET HIGH T+LOW 1", "\tPUBLIC\tA,B",
  };
  static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  std::string text;
  for (int k = 0; k < lines; ++k) {
    const unsigned pick = random() % 100;
    if (pick < 8) {
      // nothing: an empty line
    } else if (pick < 12) {
      std::string filler(200 + random() % 900, 'x');
      for (char& c : filler)
        if (random() % 7 == 0) c = "\t ;,'"[random() % 5];
      text += "\tMOV\tA,#" + filler;
    } else if (pick < 15) {
      for (unsigned n = random() % 20; n > 0; --n) text += static_cast<char>(0x80 + random() % 128);
    } else if (pick < 35) {
      text += trickyStatement(random);
    } else {
      text += kStatements[random() % (sizeof kStatements / sizeof *kStatements)];
    }
    text += kEnds[random() % 5];
  }
  const unsigned tail = random() % 10;
  if (tail == 0) text += "\tNOP ; no line end";
  if (tail == 1) text.insert(random() % (text.size() + 1), 1, '\x1a');
  return text;
}

/// Random sources joined to at least `size` bytes, without Ctrl-Z, so that all of it is read.
inline std::string randomSourceOfSize(std::mt19937& random, size_t size) {
  std::string text;
  while (text.size() < size) text += randomSource(random, 500);
  for (char& c : text)
    if (c == '\x1a') c = 'Z';
  return text;
}

}  // namespace kestravo
