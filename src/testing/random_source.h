#pragma once

#include <random>
#include <string>

namespace kestravo {

/// A random NEC source that crosses every place where a chunk boundary could go wrong:
/// faulty statements (reports and marker lines), DB lists, lines far over 254 bytes, CR, LF
/// and CR LF ends, blank lines, bytes 0x80-0xFF, sometimes a Ctrl-Z and sometimes no last
/// line end. `lines` is about the number of lines.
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
