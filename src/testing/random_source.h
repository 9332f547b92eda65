#pragma once

#include <initializer_list>
#include <random>
#include <string>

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
      if (random() % 2) statement = pick({"AND", "OR", "HIGH", "NOT", "_", "?"}) + pick({"_", "?"}) + pick({"X", "1", "Y2"});
      statement = pick({"V EQU ", "\tMOV\tA,#", "\tDB\t"}) + statement + pick({"", "+1", " AND 0FH", " OR X_OR"});
      break;
    case 1:
      statement = pick({"\tDS\t", "\tMOV\tA,#", "N EQU "}) + pick({"1", "10", "12", "0", "9", "7"}) +
                  pick({"B", "D", "H", "O", "Q", "X"}) + pick({"O", "Q", "X", "H", "_", "?", "G", "", "B", "D"});
      break;
    case 2:
      statement = pick({"R EQU ", "\tMOV\tA,#", "\tORG\t"}) + pick({"B'1", "X'F", "O'17", "H'1F", "D'9", "Q'7"}) +
                  pick({"+", "-", "*", "", "'"}) + pick({"X'F", "B'101", "0FH", "'A'", "$", "H'1F", "1BO"});
      break;
    case 3:
      statement = pick({"C EQU ", "\tMOV\tA,#", "\tDB\t"}) + pick({"0FH", "07H", "1", "12H", "0AH", "'\"'"}) +
                  pick({"+", "", "-"}) + pick({"'\"'", "'A'", "''''", "'0'", "0FFH", "10B"});
      break;
    case 4:
      statement = "\t";
      statement += pick({"MOV", "XCH", "AND", "OR", "XOR", "ADDS", "ADDC", "SUBS", "SUBC", "SKE"}) + "\t";
      statement += random() % 3 ? pick({"A", "XA"}) + "," + pick({"@HL+", "@HL-"}) : pick({"@HL+", "@HL-"}) + ",A";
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
      statement += pick({"SET1\t", "CLR1\t", "SKT\t", "SKF\t", "SKTCLR\t", "AND1\tCY,", "OR1\tCY,", "MOV1\tCY,"}) +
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

/// A random NEC source that crosses every place where a chunk boundary could go wrong:
/// faulty statements (reports and marker lines), DB lists, lines far over 254 bytes, CR, LF
/// and CR LF ends, blank lines, bytes 0x80-0xFF, sometimes a Ctrl-Z and sometimes no last
/// line end; and, a fifth of the lines, the statements of trickyStatement. `lines` is about
/// the number of lines.
inline std::string randomSource(std::mt19937& random, int lines) {
  static const char* const kStatements[] = {
      "\tMOV\tA,@HL",        "LOOP: 123",           "\tMOV\tA",           "*comment",
      "X EQU 1,2",           "CODE CSEG 100H",      "\tDB\t'AB',1,'C'",   "\tDB\t1,'X' ; c",
      "L1: NOP ; n",         "\tBR\t!LOOP",         "\tEND\t'",           "\tmov\ta,#'a' junk",
      "; only a comment",    "\tXCH\tA,@HL+",       "LABEL : NOP",        "\tSKT\t0FB0H.2",
      "\tAND1\tCY,0FB0H.@L", "\tDB\t'IT''S',0",     "V SET HIGH T+LOW 1", "\tPUBLIC\tA,B",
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
