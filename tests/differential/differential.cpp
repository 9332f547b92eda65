// The program's core (the fast core, with the general core behind it) against the general core
// alone, byte for byte: random sources of every kind through both, under every set of
// switches, comparing the output file, the console, the line and error counts, the porting
// report's records and the result of the pass. /E changes only the exit status, which follows
// from the error count, so the sets are those of /N, /D and /L, with and without the progress
// stars (a batch shows none); every fourth source goes through the program's parallel pass
// too (chunks translated on two threads), against the same reference.
//
//   kestravo_differential [--lines N] [--seed S]
//
// N is the least number of source lines translated under each switch set (default 100,000;
// the longer run takes 1,000,000 or more). On a difference it writes the source to
// differential-failure.inp, says where the two part, and exits with 1.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <functional>
#include <string>

#include "testing/random_source.h"
#include "testing/general_pass.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

/// A line of bytes drawn mostly from those that steer the translation (quotes, commas,
/// semicolons, blanks, operators, the letters of mnemonics and registers, digits), with a
/// mnemonic or directive now and then, so that every path meets malformed input.
std::string adversarialLine(std::mt19937& random) {
  static const char kBytes[] = "''',,,;;:  \t\t#@$!.+-*/()\"?_0123456789ABCDEFHLOQXabdhoqx\x80\xff";
  static const char* const kWords[] = {"MOV", "XCH", "DB", "SEL", "SKT", "AND1", "MOV1", "BR", "EQU", "SET",
                                       "CSEG", "DSEG", "END", "PUBLIC", "BASE", "IN", "OUT", "GETI", "MOVT",
                                       "INCS", "DI", "HIGH", "LOW", "SHL", "MOD", "@HL+", "@H+", ".@L", "PORT",
                                       "MB", "RB", "CY", "@PCDE", "$", "TBR", "CALLF", "NOT1", "ORG", "DS"};
  std::string line;
  const unsigned length = random() % 60;
  while (line.size() < length) {
    if (random() % 4 == 0)
      line += kWords[random() % (sizeof kWords / sizeof *kWords)];
    else
      line += kBytes[random() % (sizeof kBytes - 1)];
  }
  return line;
}

/// A statement of the vocabulary with operands built from the pieces that operands are made
/// of (registers, pairs, memory forms, immediates, bit operands, expressions of names, numbers
/// with suffixes or a quoted radix, character constants, $ and the operator words), now and
/// then with a label, blanks and TABs of any length, a comment, small letters: mostly valid
/// statements, so that the fast core takes most of them.
std::string formedStatement(std::mt19937& random) {
  const auto pick = [&](std::initializer_list<const char*> items) {
    return std::string(items.begin()[random() % items.size()]);
  };
  const auto blanks = [&](unsigned least) {
    std::string run;
    for (unsigned n = least + random() % 4; n > 0; --n) run += random() % 3 ? ' ' : '\t';
    return run;
  };
  std::function<std::string(int)> expression = [&](int depth) -> std::string {
    std::string e;
    switch (random() % 9) {
      case 0: e = pick({"X", "LOOP", "A_1", "Q?", "R1B", "ab", "HIGHER", "TABLE", "CY"}); break;
      case 1: e = pick({"1", "12", "0FFH", "0AH", "10B", "17O", "7Q", "99D", "1BH", "2B", "0", "1E", "0FB0H", "00H"}); break;
      case 2: e = pick({"H'1F", "B'101", "O'17", "D'9", "X'f", "Q'7"}); break;
      case 3: e = pick({"'A'", "'\"'", "''''", "' '", "'a'", "';'", "','"}); break;
      case 4: e = pick({"$", "$+2", "$1", "$A"}); break;
      case 5:
        if (depth < 3) e = pick({"HIGH ", "LOW ", "NOT "}) + expression(depth + 1);
        if (depth < 3 && random() % 2) e = "(" + expression(depth + 1) + ")";
        break;
      default:
        if (depth < 3)
          e = expression(depth + 1) + pick({"+", "-", "*", "/", " AND ", " OR ", " XOR ", " MOD ", " SHL ", " SHR "}) +
              expression(depth + 1);
    }
    return e.empty() ? std::string("Y") : e;
  };
  const auto data = [&]() {
    switch (random() % 6) {
      case 0: return pick({"A", "X", "H", "L", "D", "E", "B", "C"});
      case 1: return pick({"XA", "HL", "DE", "BC", "XA'", "BC'"});
      case 2: return pick({"@HL", "@DE", "@DL", "@HL+", "@HL-"});
      case 3: return "#" + expression(0);
      default: return expression(0);
    }
  };
  const auto bit = [&]() {
    switch (random() % 5) {
      case 0: return std::string("CY");
      case 1: return expression(1) + ".@L";
      case 2: return "@H+" + expression(1) + "." + expression(2);
      default: return expression(1) + "." + expression(2);
    }
  };
  const auto comma = [&]() { return blanks(0).substr(0, random() % 2) + "," + blanks(0).substr(0, random() % 2); };
  std::string mnemonic, operands;
  switch (random() % 10) {
    case 0:
    case 1:
      mnemonic = pick({"MOV", "XCH", "ADDS", "ADDC", "SUBS", "SUBC", "AND", "OR", "XOR", "SKE"});
      operands = data() + comma() + data();
      break;
    case 2:
      mnemonic = pick({"AND1", "OR1", "XOR1", "MOV1"});
      operands = bit() + comma() + bit();
      break;
    case 3:
      mnemonic = pick({"SKT", "SKF", "SKTCLR", "SET1", "CLR1", "NOT1"});
      operands = bit();
      break;
    case 4:
      mnemonic = pick({"BR", "BRA", "BRCB", "CALL", "CALLA", "CALLF", "TBR", "TCALL"});
      operands = pick({"!", "$", "", ""}) + (random() % 4 ? expression(0) : pick({"PCDE", "PCXA", ""}));
      break;
    case 5:
      mnemonic = pick({"IN", "OUT", "MOVT", "INCS", "DECS", "SEL", "EI", "DI", "GETI"});
      operands = pick({"A,PORT3", "PORT0,XA", "XA,@PCDE", "XA,@PCXA", "HL", "A", "MB3", "RB1", "MB", "IET0", ""}) +
                 (random() % 3 ? "" : data());
      break;
    case 6:
      mnemonic = pick({"DB", "DS", "ORG", "BASE", "END", "PUBLIC"});
      operands = expression(0);
      for (unsigned n = random() % 3; n > 0; --n) operands += comma() + expression(0);
      if (random() % 4 == 0) operands = pick({"HEX", "bin", "OCT", "DEC", "TEN", "10"});
      break;
    case 7:
      mnemonic = pick({"NOT", "RORC", "PUSH", "POP", "NOP", "RET", "RETI", "RETS", "HALT", "STOP"});
      operands = random() % 2 ? pick({"A", "BC", "HL", "XA"}) : "";
      break;
    default:
      mnemonic = pick({"C", "COUNT", "V1"}) + blanks(1) + pick({"EQU", "SET", "CSEG", "DSEG"});
      operands = random() % 8 ? expression(0) : "";
  }
  std::string statement = random() % 4 == 0 ? pick({"L", "LOOP", "L_1?"}) + ":" : "";
  statement += blanks(statement.empty() && random() % 2 ? 1 : 0) + mnemonic;
  if (!operands.empty()) statement += blanks(1) + operands;
  if (random() % 3 == 0) statement += blanks(0) + pick({"; c", ";", "; it's"});
  if (random() % 3 == 0)
    for (char& c : statement)
      if (c >= 'A' && c <= 'Z' && random() % 2) c = static_cast<char>(c - 'A' + 'a');
  return statement;
}

/// A source of one of the generator's kinds, about `lines` lines.
std::string randomInput(std::mt19937& random, int lines, int kind) {
  static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r"};
  std::string text;
  switch (kind) {
    case 0:  // mixed: every statement kind, faults, DB lists, long lines, tricky statements
      return randomSource(random, lines);
    case 1:  // adversarial
      for (int k = 0; k < lines; ++k) text += adversarialLine(random) + kEnds[random() % 4];
      return text;
    case 2:  // long lines around and far over the 254 bytes that are kept
      for (int k = 0; k < lines; ++k) {
        std::string line = random() % 2 ? trickyStatement(random) : adversarialLine(random);
        while (line.size() < 230 + random() % 60) line += random() % 3 ? ' ' : '\t';
        line += adversarialLine(random);
        if (random() % 4 == 0) line += std::string(random() % 2000, 'x');
        text += line + kEnds[random() % 4];
      }
      return text;
    case 4:  // formed: valid statements of every form, the fast core's work
      for (int k = 0; k < lines; ++k) text += formedStatement(random) + kEnds[random() % 4];
      return text;
    default: {  // every byte value; Ctrl-Z ends the input, so it is rare
      for (int k = 0; k < lines * 30; ++k) {
        char c = static_cast<char>(random() % 256);
        if (c == '\x1a' && random() % 64 != 0) c = 'Z';
        text += c;
      }
      return text;
    }
  }
}

int run(long long leastLines, unsigned seed) {
  std::mt19937 random(seed);
  long long linesPerSet = 0;
  long long sources = 0;
  long long errors = 0;
  long long handedOn = 0;  // lines that the fast core gave to the general core
  while (linesPerSet < leastLines) {
    const int kind = static_cast<int>(sources % 5);
    const std::string input = randomInput(random, 200 + static_cast<int>(random() % 3000), kind);
    long long lines = 0;
    for (int set = 0; set < 16; ++set) {
      PassOptions options;
      options.withSizes = (set & 1) == 0;
      options.echo = (set & 2) != 0;
      options.located = (set & 4) != 0;
      options.stars = (set & 8) == 0;
      // The porting report's records are compared too; without them the fast core takes the
      // doubtful statements as well.
      options.report = set % 3 != 0;
      const PassOutput reference = translateWithGeneralCore(input, options);
      const std::int64_t before = fast::linesHandedOn();
      PassOutput core = translateTextWith(input, options);
      handedOn += fast::linesHandedOn() - before;
      std::string difference = passDifference(core, reference);
      if (difference.empty() && sources % 4 == 3 && set % 4 == 0) {
        ParallelSettings settings;
        settings.workers = 2;
        settings.chunkTarget = 1 + random() % 4096;
        settings.chunkCapacity = settings.chunkTarget + 4096;
        settings.parallelFrom = 0;
        core = translateTextWith(input, options, &settings);
        difference = passDifference(core, reference);
        if (!difference.empty()) difference = "parallel pass: " + difference;
      }
      if (!difference.empty()) {
        std::ofstream("differential-failure.inp", std::ios::binary) << input;
        // first: the product's core; second: the reference.
        std::fprintf(stderr, "source %lld (kind %d, seed %u), /N %d /D %d /L %d stars %d: %s\n", sources, kind, seed,
                     !options.withSizes, options.echo, options.located, options.stars, difference.c_str());
        std::fprintf(stderr, "the source is in differential-failure.inp\n");
        return 1;
      }
      lines = reference.lines;
      if (set == 0) errors += reference.errors;
    }
    linesPerSet += lines;
    ++sources;
  }
  std::printf("%lld sources, %lld lines under each of 16 switch sets (%lld with faults), no difference; the fast "
              "core took %.1f %% of the lines itself\n",
              sources, linesPerSet, errors, 100.0 - 100.0 * static_cast<double>(handedOn) / (16.0 * static_cast<double>(linesPerSet)));
  return 0;
}

}  // namespace
}  // namespace kestravo

int main(int argc, char** argv) {
  long long lines = 100000;
  unsigned seed = 1;
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::strcmp(argv[k], "--lines") == 0) {
      lines = std::atoll(argv[k + 1]);
    } else if (std::strcmp(argv[k], "--seed") == 0) {
      seed = static_cast<unsigned>(std::strtoul(argv[k + 1], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: kestravo_differential [--lines N] [--seed S]\n");
      return 2;
    }
  }
  return kestravo::run(lines, seed);
}
