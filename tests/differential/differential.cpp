// The program's core (the fast core, with the general core behind it) against the general core
// alone, byte for byte: random sources of every kind through both, under every set of
// switches (a word list and /W in some of them), comparing the output file, the console, the line,
// error and warning counts, the porting report's records and the result of the pass. /E changes
// only the exit status, which follows from the error count (with /W, and the warning count), so
// the sets are those of /N, /D and /L, with and without the progress stars (a batch shows none); every fourth
// source goes through the program's parallel pass too (chunks translated on two threads), against the same
// reference.
//
//   kestravo_differential [--lines N] [--seed S]
//   kestravo_differential --write-fuzz-seeds FOLDER [--seed S]
//
// N is the least number of source lines translated under each switch set (default 100,000;
// the longer run takes 1,000,000 or more). It also says how many statements reading the CALM
// back flagged, and for what. On a difference it writes the source to
// differential-failure.inp, says where the two part, and exits with 1. The second form writes the
// fuzz target's seeds of statements with bytes of every value between their fields.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "findings/finding_texts.h"
#include "general/read_back.h"
#include "testing/general_pass.h"
#include "testing/random_source.h"
#include "testing/translate_text.h"
#include "words/word_list_file.h"

namespace kestravo {
namespace {

/// A line of bytes drawn mostly from those that steer the translation (quotes, commas,
/// semicolons, blanks, operators, the letters of mnemonics and registers, digits), with a
/// mnemonic or directive now and then, so that every path meets malformed input.
std::string adversarialLine(std::mt19937& random) {
  static const char kBytes[] = "''',,,;;:  \t\t#@$!.+-*/()\"?_0123456789ABCDEFHLOQXabdhoqx\x80\xff";
  static const char* const kWords[] = {
      "MOV",    "XCH",  "DB",   "SEL", "SKT",  "AND1", "MOV1",  "BR", "EQU",  "SET",   "CSEG", "DSEG", "END",
      "PUBLIC", "BASE", "IN",   "OUT", "GETI", "MOVT", "INCS",  "DI", "HIGH", "LOW",   "SHL",  "MOD",  "@HL+",
      "@H+",    ".@L",  "PORT", "MB",  "RB",   "CY",   "@PCDE", "$",  "TBR",  "CALLF", "NOT1", "ORG",  "DS"};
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
    case 5:  // formed statements with bytes of every value inserted or put between the fields
      for (int k = 0; k < lines; ++k) text += statementWithStrayBytes(random) + kEnds[random() % 4];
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

/// Counts the lines of input (up to a Ctrl-Z) that hold a control byte other than the TAB,
/// or DEL, and those that hold a NUL.
void countControlLines(const std::string& input, long long& control, long long& nul) {
  bool hasControl = false, hasNul = false;
  for (const char c : input) {
    if (c == '\x1a') break;
    if (c == '\r' || c == '\n') {
      control += hasControl;
      nul += hasNul;
      hasControl = hasNul = false;
    } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7f') {
      hasControl = true;
      hasNul = hasNul || c == 0;
    }
  }
  control += hasControl;
  nul += hasNul;
}

/// The doubts that reading the CALM back adds, by kind: the records with it less those
/// without it.
struct ReadBackCount {
  std::map<Doubt, long long> byKind;
  long long statements = 0;  ///< statements translated without a fault (or a word left as written)
  long long total = 0;
};

void countDoubts(std::string_view records, std::map<Doubt, long long>& byKind, long long add) {
  Finding f;
  while (readFinding(records, f))
    if (f.doubt != Doubt::kNone) byKind[f.doubt] += add;
}

void countReadBackDoubts(const std::string& input, const PassOptions& options, const std::string& records,
                         ReadBackCount& count) {
  general::setReadBackForTesting(false);
  const PassOutput unread = translateWithGeneralCore(input, options);
  general::setReadBackForTesting(true);
  countDoubts(records, count.byKind, 1);
  countDoubts(unread.findings, count.byKind, -1);
  std::string_view bytes = records;
  Finding f;
  long long flagged = 0;
  while (readFinding(bytes, f)) flagged += f.errNo != 0 || f.leftAsWritten();
  count.statements += unread.statements - flagged;
}

/// The five causes that reading back found most, with their numbers.
std::string topReadBackCauses(const ReadBackCount& count, long long& total) {
  std::vector<std::pair<long long, Doubt>> kinds;
  total = 0;
  for (const auto& [doubt, n] : count.byKind)
    if (n > 0) {
      kinds.emplace_back(n, doubt);
      total += n;
    }
  std::sort(kinds.rbegin(), kinds.rend());
  std::string text;
  for (size_t k = 0; k < kinds.size() && k < 5; ++k)
    text += "\n  " + std::to_string(kinds[k].first) + "  " + std::string(doubtText(kinds[k].second));
  return text;
}

int run(long long leastLines, unsigned seed) {
  std::mt19937 random(seed);
  words::WordList words;
  if (const std::string failure = readWordList(randomWordList(), words); !failure.empty()) {
    std::fprintf(stderr, "the word list: %s\n", failure.c_str());
    return 1;
  }
  long long linesPerSet = 0;
  long long sources = 0;
  long long errors = 0;
  long long handedOn = 0;      // lines that the fast core gave to the general core
  long long controlLines = 0;  // lines that hold a NUL or another control byte (TAB apart), or DEL
  long long nulLines = 0;
  ReadBackCount readBack;
  while (linesPerSet < leastLines) {
    const int kind = static_cast<int>(sources % 6);
    const std::string input = randomInput(random, 200 + static_cast<int>(random() % 3000), kind);
    countControlLines(input, controlLines, nulLines);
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
      // A word list in a third of the sets, with the report and without.
      if (set % 3 == 1 || set == 6) options.words = &words;
      // /W in some of them, with the report and without, with /L and without.
      options.warnings = set % 5 >= 2;
      const PassOutput reference = translateWithGeneralCore(input, options);
      const std::int64_t before = fast::linesHandedOn();
      PassOutput core = translateTextWith(input, options);
      handedOn += fast::linesHandedOn() - before;
      std::string difference = passDifference(core, reference);
      if (difference.empty()) difference = findingColumnsFault(reference.findings);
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
        std::fprintf(stderr, "source %lld (kind %d, seed %u), /N %d /D %d /L %d /W %d stars %d: %s\n",
                     sources, kind, seed, !options.withSizes, options.echo, options.located, options.warnings,
                     options.stars, difference.c_str());
        std::fprintf(stderr, "the source is in differential-failure.inp\n");
        return 1;
      }
      lines = reference.lines;
      if (set == 0) errors += reference.errors;
      if (set == 2) countReadBackDoubts(input, options, reference.findings, readBack);
    }
    linesPerSet += lines;
    ++sources;
  }
  std::printf(
      "%lld sources, %lld lines under each of 16 switch sets (%lld with faults, %lld with a control byte, "
      "%lld of them with a NUL), no difference; the fast core took %.1f %% of the lines itself\n",
      sources, linesPerSet, errors, controlLines, nulLines,
      100.0 - 100.0 * static_cast<double>(handedOn) / (16.0 * static_cast<double>(linesPerSet)));
  long long flagged = 0;
  const std::string causes = topReadBackCauses(readBack, flagged);
  std::printf(
      "reading back flagged %lld of %lld statements without a fault (/N off, the report on), most for:%s\n",
      flagged, readBack.statements, causes.c_str());
  return 0;
}

/// Writes the fuzz target's seeds of statements with bytes of every value between their
/// fields: 32 files of 16 such statements, each file below a kilobyte.
int writeFuzzSeeds(const std::string& folder, unsigned seed) {
  std::mt19937 random(seed);
  for (int k = 0; k < 32; ++k) {
    std::string text;
    for (int n = 0; n < 16; ++n) {
      const std::string line = statementWithStrayBytes(random) + "\r\n";
      if (text.size() + line.size() > 1000) break;
      text += line;
    }
    const std::string name = folder + "/bytes-between-fields-" + std::to_string(k);
    if (!(std::ofstream(name, std::ios::binary) << text)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace kestravo

int main(int argc, char** argv) {
  long long lines = 100000;
  unsigned seed = 1;
  const char* seedsFolder = nullptr;
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::strcmp(argv[k], "--lines") == 0) {
      lines = std::atoll(argv[k + 1]);
    } else if (std::strcmp(argv[k], "--seed") == 0) {
      seed = static_cast<unsigned>(std::strtoul(argv[k + 1], nullptr, 10));
    } else if (std::strcmp(argv[k], "--write-fuzz-seeds") == 0) {
      seedsFolder = argv[k + 1];
    } else {
      std::fprintf(stderr,
                   "usage: kestravo_differential [--lines N] [--seed S] [--write-fuzz-seeds FOLDER]\n");
      return 2;
    }
  }
  if (seedsFolder != nullptr) return kestravo::writeFuzzSeeds(seedsFolder, seed);
  return kestravo::run(lines, seed);
}
