// Writes a deterministic NEC source of N lines (default 2,000,000) to standard output or a
// file, with a realistic mix of every statement kind: instructions of every row of the
// mnemonic table with varied operands, labels, equates, segments, DB lists with strings,
// comments, blank lines, some lower case, CR LF line ends.
//   kestravo_make_corpus [LINES [FILE [varied|real|mixed]]]
// "varied" makes the same statements look as hand-written sources do: every letter in a
// random case, runs of blanks and TABs of varied lengths, a comment on about a third of the
// lines, and 1 to 2 % faulty statements. "real" writes short lines as people write real
// sources: about 19 bytes a line, 6 % empty lines, 6 % comment lines, a short comment on a
// third of the statements, whole statements in small letters on about 29 % of the lines,
// runs of blanks and TABs of every length between the fields, and a few faulty statements.
// "mixed" is meant to be as varied as real code: every statement form of the table in
// proportion, runs of 1 to 24 blanks and TABs between the fields, a third of the lines in
// small letters, a comment on a third, and about 3 % faults of the kinds people make.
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

const char* const kFaulty[] = {"\tMOV\tA", "LOOP: 123", "\tNOP\tX", "\tADDS\tA #1", "*\tstar comment", "\tEND\t'"};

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
  static const char* const kShortComments[] = {"; x",    ";inc",  "; next row", "; carry", ";loop",
                                               "; ok",   "; wait", "; save the pointer", "; keep the carry"};
  const unsigned pick = random() % 100;
  if (pick < 6) return "";
  if (pick < 12) return std::string(random() % 2 ? "; " : ";") + (kShortComments[random() % std::size(kShortComments)] + 2);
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
    if (random() % 100 < 15) line.append(random() % 2 ? "LP" : "NEXT").append(std::to_string(k % 89)).append(":");
    const size_t operand = statement.find('\t', 1);
    line.append(separator(random)).append(statement, 1, operand == std::string::npos ? std::string::npos : operand - 1);
    if (operand != std::string::npos) line.append(separator(random)).append(statement, operand + 1);
  }
  if (random() % 100 < 29)
    for (char& c : line)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (random() % 100 < 38) line.append(separator(random)).append(kShortComments[random() % std::size(kShortComments)]);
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
  static const char* const kMoreFaulty[] = {"\tMOV\tA,#LOW DIGITS", "?W:\tDECS\tA", "\tTITLE\t'KEYS'",
                                            "\tcpu\t75104", "\tXCH\tA,,@HL", "\tSKT"};
  const unsigned pick = random() % 1000;
  std::string line;
  if (pick < 50) return "";
  if (pick < 110) return std::string(random() % 2 ? "; " : ";").append("section ").append(std::to_string(k % 101));
  if (pick < 125) {
    line = kFaulty[random() % std::size(kFaulty)];
  } else if (pick < 140) {
    line = kMoreFaulty[random() % std::size(kMoreFaulty)];
  } else if (pick < 200) {
    line.append("L").append(std::to_string(k % 9973)).append(":");
  } else if (pick < 250) {
    line.append("C").append(std::to_string(k % 97)).append(anyRun(random)).append(random() % 4 ? "EQU" : "SET");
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
    line.append(anyRun(random)).append(statement, 1, operand == std::string::npos ? std::string::npos : operand - 1);
    if (operand != std::string::npos) line.append(anyRun(random)).append(statement, operand + 1);
  }
  if (random() % 3 == 0)
    for (char& c : line)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (random() % 3 == 0) line.append(anyRun(random)).append("; a comment");
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::atol(argv[1]) : 2'000'000;
  std::FILE* out = argc > 2 ? std::fopen(argv[2], "wb") : stdout;
  if (!out) return 1;
  const bool varied = argc > 3 && std::string(argv[3]) == "varied";
  const bool real = argc > 3 && std::string(argv[3]) == "real";
  const bool mixed = argc > 3 && std::string(argv[3]) == "mixed";
  std::mt19937 random(75);
  std::mt19937 variation(57);
  std::string text;
  std::string line;
  for (long k = 0; k < lines; ++k) {
    const size_t lineStart = text.size();
    if (real || mixed) {
      text += real ? realLine(random, k) : mixedLine(random, k);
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
