// Counts heap allocations while a translation pass runs: there must be none, whatever the
// size of the input, once the state, the reader and the buffers exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>

#include "fast/fast_core.h"
#include "io/text_io.h"
#include "words/word_list_file.h"

namespace {
long long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kestravo {
namespace {

/// A stream that swallows everything without allocating.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int overflow(int c) override { return c == EOF ? 0 : c; }
};

/// Allocations made by one pass over `lines` copies of a mixed block of statements.
long long allocationsForPass(int blocks, bool echo, bool report = false,
                             const words::WordList* words = nullptr, bool warnings = false) {
  std::string input;
  const char* block =
      "START:\tMOV\tA,@HL+\t; step\r\n\tDB\t1,'AB',2 ; data\r\nX EQU HIGH TABLE + LOW 0FFH\r\n"
      "CODE CSEG 100H\r\n\tMOV\tA\r\n\tSET1\tCY\r\n\tBR\t!LOOP\r\n\tSEL\tMB3\r\n\tMOVT\tXA,@PCDE\r\n"
      "\tEND\t'\r\n\tDB\t'IT''S'\r\n\tinclude\tports\r\n\tBR\t$\r\n\tMOV\tA,#1`\r\n"
      "\tTITLE\t'KEYS'\r\n\tcpu\t75104\r\n$INCLUDE (PORTS.INC)\r\n\tEXTRN\tA,LOW B\r\n"
      "\tSKF\tCY\r\n\tIN\tA,PT3\r\nX EQU 12Q9\r\n\tEXTRN\tCODE(SCAN, SHOWKEY)\r\n";
  for (int k = 0; k < blocks; ++k) input += block;
  MemorySource in(input);
  NullBuffer sink;
  std::ostream stream(&sink);
  StreamSink out(stream);
  auto reader = std::make_unique<LineReader>(in);
  auto file = std::make_unique<OutputBuffer>(&out);
  auto console = std::make_unique<OutputBuffer>(&out);
  auto findings = std::make_unique<OutputBuffer>(&out);
  auto st = std::make_unique<general::TranslatorState>();
  if (report) st->findings = findings.get();  // the porting report's records
  st->words = words;
  st->warnings = warnings;  // /W: the doubts on the console
  st->outFile = file.get();
  st->console = console.get();
  st->setDataSizes(true);
  st->echoSource = echo;
  const long long before = allocations;
  fast::translateFile(*st, *reader);
  file->flush();
  console->flush();
  findings->flush();
  return allocations - before;
}

TEST(NoAllocation, PassAllocatesNothingPerLine) {
  for (bool echo : {false, true}) {
    EXPECT_EQ(allocationsForPass(10, echo), 0);
    EXPECT_EQ(allocationsForPass(20000, echo), 0);
  }
  // With the porting report's records: faults, words left as written, doubtful operands.
  EXPECT_EQ(allocationsForPass(20000, false, true), 0);
  // With a word list deciding words of every form of rule, with the report and without.
  words::WordList words;
  ASSERT_EQ(readWordList("TITLE = .TITLE\ncpu comment\n$INCLUDE keep\nEXTRN = .IMPORT expressions\n", words),
            "");
  for (bool report : {false, true}) EXPECT_EQ(allocationsForPass(20000, false, report, &words), 0);
  // With the doubts as warnings on the console (/W), statements read back as CALM, with the
  // report and without.
  for (bool report : {false, true}) EXPECT_EQ(allocationsForPass(20000, false, report, &words, true), 0);
}

}  // namespace
}  // namespace kestravo
