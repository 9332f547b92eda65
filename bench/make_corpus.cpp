// Writes a deterministic NEC source of N lines (default 2,000,000) to standard output or a
// file, with a realistic mix of every statement kind: instructions of every row of the
// mnemonic table with varied operands, labels, equates, segments, DB lists with strings,
// comments, blank lines, some lower case, CR LF line ends.
//   kestravo_make_corpus [LINES [FILE [varied|real|mixed|hard]]]
// "varied" makes the same statements look as hand-written sources do: every letter in a
// random case, runs of blanks and TABs of varied lengths, a comment on about a third of the
// lines, and 1 to 2 % faulty statements. "real" writes short lines as people write real
// sources: about 19 bytes a line, 6 % empty lines, 6 % comment lines, a short comment on a
// third of the statements, whole statements in small letters on about 29 % of the lines,
// runs of blanks and TABs of every length between the fields, and a few faulty statements.
// "mixed" is meant to be as varied as real code: every statement form of the table in
// proportion, runs of 1 to 24 blanks and TABs between the fields, a third of the lines in
// small letters, a comment on a third, and about 3 % faults of the kinds people make.
// "hard" makes every statement afresh from its pieces, so that its lines seldom repeat (names,
// numbers in every notation, operands of every kind, comments of many texts), with a directive
// on one line in ten, half of them decided by the word list bench/hard.words.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

const char* const kStatements[] = {
    "\tMOV\tA,@HL",
    "\tMOV\tXA,#12H",
    "\tMOV\tA,@HL+",
    "\tMOV\tHL,#TABLE",
    "\tMOV\tMEM1,XA",
    "\tXCH\tA,@HL-",
    "\tXCH\tXA,BC'",
    "\tADDS\tA,#1",
    "\tADDC\tA,@HL",
    "\tSUBS\tA,@HL",
    "\tSUBC\tA,@HL",
    "\tAND\tA,#0CH",
    "\tOR\tA,@HL",
    "\tXOR\tA,#0FH",
    "\tSKE\tA,#5",
    "\tIN\tA,PORT0",
    "\tOUT\tPORT3,XA",
    "\tINCS\tHL",
    "\tDECS\tCOUNT",
    "\tAND1\tCY,0FB0H.2",
    "\tOR1\tCY,@H+0DH.1",
    "\tXOR1\tCY,0FC0H.@L",
    "\tMOV1\tFLAGS.3,CY",
    "\tSKT\t0FB0H.2",
    "\tSKF\tCY",
    "\tSKTCLR\tFLAGS.1",
    "\tSET1\tCY",
    "\tCLR1\t0FF2H.3",
    "\tBR\t!LOOP",
    "\tBRA\t!MAIN",
    "\tBRCB\tLOOP",
    "\tBR\t$+2",
    "\tCALL\t!SUB",
    "\tCALLA\t!SUB",
    "\tCALLF\t!SUB",
    "\tTBR\t!LAB",
    "\tTCALL\t!SUB",
    "\tEI\tIET0",
    "\tDI",
    "\tGETI\t0AH",
    "\tMOVT\tXA,@PCDE",
    "\tSEL\tMB3",
    "\tSEL\tRB1",
    "\tNOT\tA",
    "\tRORC\tA",
    "\tPUSH\tBC",
    "\tPOP\tHL",
    "\tNOT1\tCY",
    "\tHALT",
    "\tSTOP",
    "\tNOP",
    "\tRET",
    "\tRETI",
    "\tRETS",
    "\tDB\t1,2,3,0FFH",
    "\tDB\t'HELLO',0",
    "\tDB\t1,'AB',2",
    "\tDS\t10H",
    "\tORG\t100H",
    "\tBASE\tHEX",
    "\tPUBLIC\tSTART,SCAN",
    "\tEND\tSTART",
    "\tmov\ta,#'a'",
    "\tbr\t!loop",
    "\tadds\txa,#30",
};

const char* const kComments[] = {"", "", "", "\t; step", " ; keep the carry", "\t\t; next row"};

const char* const kFaulty[] = {"\tMOV\tA",     "LOOP: 123",       "\tNOP\tX",
                               "\tADDS\tA #1", "*\tstar comment", "\tEND\t'"};

/// Makes a generated line look hand-written; the random numbers come from their own source,
/// so that the plain corpus stays as it was.
void vary(std::string& line, std::mt19937& random) {
  if (random() % 1000 < 15) {
    line = kFaulty[random() % std::size(kFaulty)];
    return;
  }
  std::string varied;
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '\'') quoted = !quoted;
    if (c == ';') {
      varied += line.substr(k);
      break;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      while (k + 1 < line.size() && (line[k + 1] == ' ' || line[k + 1] == '\t')) ++k;
      for (unsigned n = 1 + random() % 6; n > 0; --n) varied += random() % 3 ? ' ' : '\t';
      continue;
    }
    if (!quoted && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && random() % 2) {
      varied += static_cast<char>(c ^ 0x20);
      continue;
    }
    varied += c;
  }
  if (!varied.empty() && varied.find(';') == std::string::npos && random() % 3 == 0) {
    for (unsigned n = 1 + random() % 8; n > 0; --n) varied += random() % 2 ? ' ' : '\t';
    varied += "; a comment of some length";
  }
  line = varied;
}

/// A separator of the kind people type: mostly one TAB or a few blanks, now and then a long run.
std::string separator(std::mt19937& random) {
  const unsigned kind = random() % 10;
  if (kind < 5) return "\t";
  if (kind < 7) return std::string(1 + random() % 3, ' ');
  std::string run;
  for (unsigned n = 1 + random() % 12; n > 0; --n) run += random() % 2 ? ' ' : '\t';
  return run;
}

/// One line of the real-style corpus (no line end).
std::string realLine(std::mt19937& random, long k) {
  static const char* const kShortComments[] = {
      "; x",  ";inc",   "; next row",         "; carry",         ";loop",
      "; ok", "; wait", "; save the pointer", "; keep the carry"};
  const unsigned pick = random() % 100;
  if (pick < 6) return "";
  if (pick < 12)
    return std::string(random() % 2 ? "; " : ";") +
           (kShortComments[random() % std::size(kShortComments)] + 2);
  std::string line;
  if (random() % 1000 < 5) {
    line = kFaulty[random() % std::size(kFaulty)];
  } else if (pick < 16) {
    line.append("L").append(std::to_string(k % 9973)).append(":");
  } else if (pick < 19) {
    line.append("C").append(std::to_string(k % 97)).append(separator(random)).append("EQU");
    line.append(separator(random)).append(std::to_string(random() % 16)).append("H");
  } else {
    // A statement of the table with its fields apart as typed: the TABs replaced by separators;
    // now and then a label in front.
    const std::string statement = kStatements[random() % std::size(kStatements)];
    if (random() % 100 < 15)
      line.append(random() % 2 ? "LP" : "NEXT").append(std::to_string(k % 89)).append(":");
    const size_t operand = statement.find('\t', 1);
    line.append(separator(random))
        .append(statement, 1, operand == std::string::npos ? std::string::npos : operand - 1);
    if (operand != std::string::npos) line.append(separator(random)).append(statement, operand + 1);
  }
  if (random() % 100 < 29)
    for (char& c : line)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (random() % 100 < 38)
    line.append(separator(random)).append(kShortComments[random() % std::size(kShortComments)]);
  return line;
}

/// A run of blanks and TABs of any length from 1 to 24, as hand-written sources hold them.
std::string anyRun(std::mt19937& random) {
  std::string run;
  for (unsigned n = 1 + random() % (random() % 4 ? 4 : 24); n > 0; --n) run += random() % 3 ? '\t' : ' ';
  return run;
}

/// One line of the mixed corpus (no line end): every statement form of the table in
/// proportion, with labels, definitions and segments, fields apart by runs of every length, a
/// third of the lines in small letters, comments on a third, and about 3 % faults.
std::string mixedLine(std::mt19937& random, long k) {
  static const char* const kMoreFaulty[] = {"\tMOV\tA,#LOW DIGITS", "?W:\tDECS\tA",  "\tTITLE\t'KEYS'",
                                            "\tcpu\t75104",         "\tXCH\tA,,@HL", "\tSKT"};
  const unsigned pick = random() % 1000;
  std::string line;
  if (pick < 50) return "";
  if (pick < 110)
    return std::string(random() % 2 ? "; " : ";").append("section ").append(std::to_string(k % 101));
  if (pick < 125) {
    line = kFaulty[random() % std::size(kFaulty)];
  } else if (pick < 140) {
    line = kMoreFaulty[random() % std::size(kMoreFaulty)];
  } else if (pick < 200) {
    line.append("L").append(std::to_string(k % 9973)).append(":");
  } else if (pick < 250) {
    line.append("C")
        .append(std::to_string(k % 97))
        .append(anyRun(random))
        .append(random() % 4 ? "EQU" : "SET");
    line.append(anyRun(random));
    if (random() % 2)
      line.append(std::to_string(random() % 4096)).append("H");
    else
      line.append("HIGH TABLE+LOW(X SHL 2)");
  } else if (pick < 260) {
    line.append(random() % 2 ? "CODE" : "RAM").append(anyRun(random)).append(random() % 2 ? "CSEG" : "DSEG");
    line.append(anyRun(random)).append(std::to_string(random() % 256)).append("H");
  } else {
    const std::string statement = kStatements[random() % std::size(kStatements)];
    if (random() % 100 < 15) line.append("NEXT").append(std::to_string(k % 89)).append(":");
    const size_t operand = statement.find('\t', 1);
    line.append(anyRun(random))
        .append(statement, 1, operand == std::string::npos ? std::string::npos : operand - 1);
    if (operand != std::string::npos) line.append(anyRun(random)).append(statement, operand + 1);
  }
  if (random() % 3 == 0)
    for (char& c : line)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (random() % 3 == 0) line.append(anyRun(random)).append("; a comment");
  return line;
}

/// Draws one of the items.
template <size_t N>
const char* oneOf(std::mt19937& random, const char* const (&items)[N]) {
  return items[random() % N];
}

/// A name as people give them: one or two parts, now and then a digit or "_" between or behind.
std::string aName(std::mt19937& random) {
  static const char* const kParts[] = {"KEY", "SCAN", "ROW",  "COL",  "BUF",  "CNT",  "TMP",  "FLG",
                                       "PTR", "MSG",  "TBL",  "DLY",  "TIM",  "POS",  "VAL",  "LED",
                                       "SEG", "DIG",  "DATA", "CMD",  "STAT", "MODE", "BEEP", "SUM",
                                       "IDX", "LEN",  "TOP",  "MAIN", "LOOP", "WAIT"};
  std::string name = oneOf(random, kParts);
  if (random() % 2) name.append(random() % 4 ? "" : "_").append(oneOf(random, kParts));
  if (random() % 3 == 0) name += static_cast<char>('0' + random() % 10);
  return name;
}

/// A number in one of NEC's notations.
std::string aNumber(std::mt19937& random) {
  static const char kHex[] = "0123456789ABCDEF";
  const unsigned value = random() % (random() % 2 ? 16 : 256);
  std::string hex;
  for (unsigned v = value; hex.empty() || v > 0; v /= 16) hex.insert(hex.begin(), kHex[v % 16]);
  switch (random() % 7) {
    case 0:
    case 1:
      return std::to_string(value);
    case 2:
      return (hex[0] > '9' ? "0" : "") + hex + "H";
    case 3:
      return "H'" + hex;
    case 4: {
      std::string bits;
      for (unsigned v = value % 16; bits.empty() || v > 0; v /= 2)
        bits.insert(bits.begin(), static_cast<char>('0' + v % 2));
      return bits + "B";
    }
    case 5:
      return std::to_string(value % 8) + "Q";
    default:
      return (hex[0] > '9' ? "0" : "") + hex + "H";
  }
}

/// A value: a number, a name, or a short expression of them.
std::string aValue(std::mt19937& random) {
  switch (random() % 10) {
    case 0:
      return aName(random) + "+" + aNumber(random);
    case 1:
      return std::string(random() % 2 ? "HIGH " : "LOW ") + aName(random);
    case 2: {
      std::string value = "(";
      return value.append(aName(random)).append("+1) AND 0FH");
    }
    case 3:
      return aName(random) + " SHL 2";
    case 4: {
      std::string constant = "'A'";
      constant[1] = static_cast<char>('A' + random() % 26);
      return constant;
    }
    case 5:
    case 6:
      return aName(random);
    default:
      return aNumber(random);
  }
}

/// An operand of a data instruction beside a register.
std::string aDataOperand(std::mt19937& random) {
  static const char* const kRegisters[] = {"A", "X", "H", "L", "D", "E", "B", "C"};
  static const char* const kPairs[] = {"XA", "HL", "DE", "BC", "XA'", "HL'", "DE'", "BC'"};
  switch (random() % 8) {
    case 0:
      return oneOf(random, kRegisters);
    case 1:
      return oneOf(random, kPairs);
    case 2:
    case 3:
      return "@HL";
    case 4:
      return random() % 2 ? "@DE" : "@DL";
    case 5: {
      // an immediate without blanks (a blank would end the operand)
      std::string v = random() % 3 ? aNumber(random) : aName(random);
      return "#" + v;
    }
    default:
      return aName(random);
  }
}

/// A bit operand.
std::string aBit(std::mt19937& random) {
  const std::string bit = std::to_string(random() % 4);
  switch (random() % 5) {
    case 0:
      return aName(random) + "." + bit;
    case 1:
      return "0F" + std::string(1, "0123456789ABCDEF"[random() % 16]) + "0H." + bit;
    case 2:
      return "@H+" + aName(random) + "." + bit;
    case 3:
      return aName(random) + ".@L";
    default:
      return "FLG" + std::to_string(random() % 20);  // a bit's name
  }
}

/// One instruction of the vocabulary with operands of its own, as "MNEMONIC\tOPERANDS".
std::string anInstruction(std::mt19937& random) {
  static const char* const kTwo[] = {"MOV",  "MOV",  "MOV", "XCH", "ADDS", "ADDC",
                                     "SUBS", "SUBC", "AND", "OR",  "XOR",  "SKE"};
  static const char* const kBitLogic[] = {"AND1", "OR1", "XOR1", "MOV1"};
  static const char* const kBitTest[] = {"SKT", "SKF", "SKTCLR", "SET1", "CLR1"};
  static const char* const kBranch[] = {"BR",   "BR",    "BRA",   "BRCB", "CALL",
                                        "CALL", "CALLA", "CALLF", "TBR",  "TCALL"};
  static const char* const kBare[] = {"RET",     "RET",    "RETS",     "RETI",     "NOP",
                                      "HALT",    "STOP",   "NOT1\tCY", "SET1\tCY", "CLR1\tCY",
                                      "SKT\tCY", "NOT\tA", "RORC\tA",  "DI",       "EI"};
  switch (random() % 16) {
    case 0:
    case 1:
    case 2:
    case 3: {
      const std::string mnemonic = oneOf(random, kTwo);
      const std::string reg = random() % 3 ? "A" : "XA";
      std::string other = aDataOperand(random);
      if (mnemonic == "MOV" || mnemonic == "XCH") {
        if (random() % 5 == 0) other = random() % 2 ? "@HL+" : "@HL-";
        if (random() % 4 == 0) return mnemonic + "\t" + other + "," + reg;
      }
      return mnemonic + "\t" + reg + "," + other;
    }
    case 4: {
      const std::string port = "PORT" + std::to_string(random() % 16);
      const std::string reg = random() % 3 ? "A" : "XA";
      return random() % 2 ? "IN\t" + reg + "," + port : "OUT\t" + port + "," + reg;
    }
    case 5:
      return std::string(random() % 2 ? "INCS\t" : "DECS\t") +
             (random() % 2 ? aName(random) : oneOf(random, {"HL", "DE", "B", "@HL"}));
    case 6:
      return std::string(oneOf(random, kBitLogic)) + "\tCY," + aBit(random);
    case 7:
      return std::string(oneOf(random, kBitTest)) + "\t" + aBit(random);
    case 8:
    case 9: {
      const std::string target = aName(random);
      const unsigned mark = random() % 4;
      return std::string(oneOf(random, kBranch)) + "\t" + (mark == 0 ? "!" : mark == 1 ? "$" : "") + target;
    }
    case 10:
      return oneOf(random, kBare);
    case 11:
      return std::string(random() % 2 ? "PUSH\t" : "POP\t") + oneOf(random, {"BC", "HL", "DE", "XA"});
    case 12:
      return std::string(random() % 2 ? "SEL\tMB" : "SEL\tRB") + std::to_string(random() % 4);
    case 13:
      return random() % 2 ? std::string("MOVT\tXA,") + (random() % 2 ? "@PCDE" : "@PCXA")
                          : "GETI\t" + aNumber(random);
    case 14: {
      std::string list = aValue(random);
      for (unsigned n = random() % 4; n > 0; --n) list += (random() % 4 ? "," : ", ") + aNumber(random);
      if (random() % 3 == 0) list = "'" + aName(random) + (random() % 2 ? " OK'" : "'") + ",0";
      return "DB\t" + list;
    }
    default:
      return random() % 2 ? "DS\t" + aNumber(random) : "EI\tIE" + aName(random);
  }
}

/// A directive that KESTRAVO leaves as written, as firmware holds them: TITLE, NAME, EXTRN,
/// PUBLIC, $INCLUDE, cpu, bit and macro definitions, macro uses, ENDM.
std::string aDirective(std::mt19937& random) {
  static const char* const kMacros[] = {"OUTNB", "DELAY", "WAITMS", "PUTC", "SHIFT4"};
  switch (random() % 10) {
    case 0:
      return "\tTITLE\t'" + aName(random) + " MODULE'";
    case 1:
      return "\tNAME\t" + aName(random);
    case 2:
      return "\tEXTRN\t" + aName(random) + "," + aName(random);
    case 3:
      return "\tPUBLIC\t" + aName(random) + "," + aName(random) + "," + aName(random);
    case 4:
      return std::string("$INCLUDE (") + aName(random) + ".INC)";
    case 5:
      return random() % 2 ? "\tcpu\t75104" : "\tassume\tmbs:" + std::to_string(random() % 16) + ",mbe:1";
    case 6:
    case 7:
      return aName(random) + "\tBIT\t" + (random() % 2 ? aName(random) : "20H") + "." +
             std::to_string(random() % 4);
    case 8:
      return random() % 3 ? std::string(oneOf(random, kMacros)) + "\tMACRO\tP,V" : "\tENDM";
    default:
      return std::string("\t") + oneOf(random, kMacros) + "\t" + aName(random) + "," + aNumber(random);
  }
}

/// One line of the hard corpus (no line end): each statement made afresh from its pieces, so
/// that the lines rarely repeat: names, numbers in every notation, expressions, operands of
/// every kind; labels; definitions; a directive on one line in ten (half of their words decided
/// by bench/hard.words); empty and comment lines; separators of every kind; letter case varied
/// by statement; comments of many texts on a third of the lines; about 2.5 % faults.
std::string hardLine(std::mt19937& random) {
  static const char* const kWords[] = {"set",   "the",   "row",     "next", "carry", "keep",
                                       "count", "wait",  "for",     "key",  "done",  "again",
                                       "bit",   "clear", "pointer", "to",   "table", "up"};
  static const char* const kFaults[] = {"\tMVO\tA,B",  "\tCRL1\tFLG1",         "\tADSS\tA,#1",
                                        "\tMOV\tA",    "\tMOV\tA,#LOW DIGITS", "\tNOP\tX",
                                        "\tSKE\tA #1", "\tMOVV\tXA,HL"};
  const auto comment = [&] {
    std::string text = random() % 2 ? "; " : ";";
    for (unsigned n = 1 + random() % 5; n > 0; --n)
      text.append(oneOf(random, kWords)).append(n > 1 ? " " : "");
    return text;
  };
  const auto separator = [&] {
    const unsigned kind = random() % 8;
    if (kind < 4) return std::string(kind < 3 ? "\t" : "\t\t");
    std::string run;
    for (unsigned n = 1 + random() % 8; n > 0; --n) run += kind < 7 ? ' ' : random() % 2 ? ' ' : '\t';
    return run;
  };
  const unsigned pick = random() % 1000;
  if (pick < 60) return "";
  if (pick < 140) return std::string(random() % 3 ? "" : "\t").append(comment());
  std::string line;
  if (pick < 165) {
    line = oneOf(random, kFaults);
  } else if (pick < 265) {
    line = aDirective(random);
  } else if (pick < 300) {
    line = aName(random) + ":";
  } else if (pick < 360) {
    line = aName(random) + "\t" + (random() % 4 ? "EQU" : "SET") + "\t" + aValue(random);
  } else if (pick < 370) {
    line = aName(random) + "\t" + (random() % 2 ? "CSEG" : "DSEG") +
           (random() % 2 ? "" : "\t" + aNumber(random));
  } else {
    line = (random() % 100 < 20 ? aName(random) + ":" : "") + "\t" + anInstruction(random);
  }
  // The fields apart as typed: every TAB between them a separator of its own.
  std::string typed;
  bool quoted = false;
  for (char c : line) {
    if (c == '\'') quoted = !quoted;
    typed += c == '\t' && !quoted ? separator() : std::string(1, c);
  }
  const unsigned letterCase = random() % 10;
  quoted = false;
  for (char& c : typed) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && c >= 'A' && c <= 'Z' && (letterCase < 3 || (letterCase == 3 && random() % 2)))
      c = static_cast<char>(c - 'A' + 'a');
  }
  if (random() % 3 == 0) typed.append(separator()).append(comment());
  return typed;
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::atol(argv[1]) : 2'000'000;
  std::FILE* out = argc > 2 ? std::fopen(argv[2], "wb") : stdout;
  if (!out) return 1;
  const bool varied = argc > 3 && std::string(argv[3]) == "varied";
  const bool real = argc > 3 && std::string(argv[3]) == "real";
  const bool mixed = argc > 3 && std::string(argv[3]) == "mixed";
  const bool hard = argc > 3 && std::string(argv[3]) == "hard";
  std::mt19937 random(75);
  std::mt19937 variation(57);
  std::string text;
  std::string line;
  for (long k = 0; k < lines; ++k) {
    const size_t lineStart = text.size();
    if (real || mixed || hard) {
      text += real ? realLine(random, k) : mixed ? mixedLine(random, k) : hardLine(random);
      text += "\r\n";
      if (text.size() > (1 << 16)) {
        std::fwrite(text.data(), 1, text.size(), out);
        text.clear();
      }
      continue;
    }
    const unsigned pick = random() % 100;
    if (pick < 4) {
      text += "";
    } else if (pick < 10) {
      text += "; ---- section " + std::to_string(k) + " ----";
    } else if (pick < 14) {
      text += "L" + std::to_string(k) + ":";
      if (random() % 2) text += kStatements[random() % std::size(kStatements)];
    } else if (pick < 17) {
      text += "C" + std::to_string(k % 997) + "\tEQU\t" + std::to_string(random() % 4096) + "H\t; constant";
    } else if (pick < 18) {
      text += "V" + std::to_string(k % 991) + "\tSET\tHIGH TABLE+LOW(X SHL 2)";
    } else if (pick < 19) {
      text += (random() % 2 ? "CODE\tCSEG\t" : "RAM\tDSEG\t") + std::to_string(random() % 256) + "H";
    } else {
      text += kStatements[random() % std::size(kStatements)];
      text += kComments[random() % std::size(kComments)];
    }
    if (varied) {
      line = text.substr(lineStart);
      vary(line, variation);
      text.replace(lineStart, std::string::npos, line);
    }
    text += "\r\n";
    if (text.size() > (1 << 16)) {
      std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  }
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
