#include "driver/parallel_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "testing/piecewise_source.h"
#include "testing/random_source.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

void expectSameAsSerial(const std::string& input, const PassOptions& options,
                        const ParallelSettings& settings, const std::string& what) {
  const PassOutput serial = translateTextWith(input, options);
  const PassOutput parallel = translateTextWith(input, options, &settings);
  EXPECT_EQ(parallel.result, serial.result) << what;
  EXPECT_EQ(parallel.lines, serial.lines) << what;
  EXPECT_EQ(parallel.errors, serial.errors) << what;
  EXPECT_EQ(parallel.warnings, serial.warnings) << what;
  EXPECT_TRUE(parallel.header + parallel.file == serial.header + serial.file) << "output differs: " << what;
  EXPECT_TRUE(parallel.console == serial.console) << "console differs: " << what;
  EXPECT_TRUE(parallel.findings == serial.findings) << "findings differ: " << what;
}

// Random sources through the serial pass and through chunks of every size down to one byte,
// with every switch set: output, console, counts and result must be the same bytes.
TEST(ParallelPass, EqualsTheSerialPassForEverySwitchAndChunkSize) {
  std::mt19937 random(13);
  const PassOptions switchSets[] = {{true, false, false},
                                    {false, false, false, true, true},
                                    {true, true, false},
                                    {true, false, true, true, true},
                                    {false, true, true}};
  for (int round = 0; round < 40; ++round) {
    const std::string input = randomSource(random, static_cast<int>(random() % 700));
    ParallelSettings settings;
    settings.parallelFrom = std::initializer_list<size_t>{0, 0, 1000}.begin()[random() % 3];
    settings.workers = static_cast<int>(random() % 5);  // 0: chunks one by one on this thread
    settings.chunkTarget = std::initializer_list<size_t>{1, 2, 7, 50, 300, 5000}.begin()[random() % 6];
    settings.chunkCapacity = std::initializer_list<size_t>{257, 258, 300, 1100, 65536}.begin()[random() % 5];
    // 0 makes a worker pause after every line, so that the writer translates the rest.
    settings.outputCapacity = std::initializer_list<size_t>{0, 40, 1000, 256 * 1024}.begin()[random() % 4];
    settings.consoleCapacity = std::initializer_list<size_t>{0, 40, 64 * 1024}.begin()[random() % 3];
    const PassOptions& options = switchSets[round % 5];
    expectSameAsSerial(input, options, settings,
                       "round " + std::to_string(round) + ", target " + std::to_string(settings.chunkTarget) +
                           ", capacity " + std::to_string(settings.chunkCapacity));
  }
}

// The boundaries one by one: a chunk cut between CR and LF, at a Ctrl-Z, inside an over-long
// line, on a star line, between a statement and its marker lines.
TEST(ParallelPass, EveryBoundaryCase) {
  std::string hundred;
  for (int k = 1; k < 100; ++k) hundred += "\tNOP\r\n";
  const std::string cases[] = {
      "A\r\nB\r\n\r\n\n\r\r\nC",
      "NOP\r\n\x1a"
      "after\r\n",
      "AB\x1a",
      std::string(70000, 'y') + "\r\nLOOP: 123\r\n" + std::string(300, 'z') + "\x1a",
      std::string(600, 'q'),
      hundred + "LOOP: 123\r\n" + hundred + "\tMOV\tA\r\n",
      hundred + "\tDB\t'AB' junk\r\n" + hundred + hundred + "X\r\n",
      "",
      "\x1a",
  };
  for (const std::string& input : cases) {
    for (size_t target : {1, 3, 8, 256, 1 << 16}) {
      for (const PassOptions& options : {PassOptions{}, PassOptions{true, true, true}}) {
        ParallelSettings settings;
        settings.parallelFrom = 0;
        settings.workers = 3;
        settings.chunkTarget = target;
        settings.chunkCapacity = 260;
        expectSameAsSerial(input, options, settings, "target " + std::to_string(target));
        settings.outputCapacity = 0;
        settings.consoleCapacity = 0;
        expectSameAsSerial(input, options, settings, "pausing, target " + std::to_string(target));
      }
    }
  }
}

// Chunks of statements each shown on the console as a fault, long ones, more than a chunk's
// console holds: nothing is lost or reordered.
TEST(ParallelPass, ChunksOfFaultsOnTheConsole) {
  const std::string input = manyFaultLines(20000);
  for (const bool located : {false, true}) {
    PassOptions options;
    options.located = located;
    ParallelSettings settings;
    settings.parallelFrom = 0;
    settings.workers = 2;
    settings.chunkTarget = 200 * 1024;
    settings.chunkCapacity = 256 * 1024;
    settings.consoleCapacity = 0;
    expectSameAsSerial(input, options, settings, located ? "located" : "plain");
  }
}

/// Takes the first failAt bytes, then fails with the error number given.
class FailingSink : public ByteSink {
 public:
  FailingSink(size_t failAt, int errorNumber) : room_(failAt), errorAfter_(errorNumber) {}
  bool write(const char* data, size_t size) override {
    if (size > room_) {
      text.append(data, room_);
      room_ = 0;
      errorNumber_ = errorAfter_;
      return false;
    }
    text.append(data, size);
    room_ -= size;
    return true;
  }
  std::string text;

 private:
  size_t room_;
  int errorAfter_;
};

// A source that fails, or an output that fills, anywhere in the input: in the part read
// before the threads start, in the middle of a chunk on a thread, at a chunk's end. The run
// reports the failure with the system's error number, whatever the threads, and what it
// wrote up to then is the start of the complete translation, nothing reordered or lost.
TEST(ParallelPass, FailureInTheMiddleOfAChunk) {
  std::mt19937 random(31);
  const std::string input = randomSourceOfSize(random, 700'000);
  const PassOutput complete = translateText(input);
  const std::string translation = complete.header + complete.file;
  for (int round = 0; round < 24; ++round) {
    const bool readFails = round % 2 == 0;
    const size_t failAt = random() % (readFails ? input.size() : translation.size());
    ParallelSettings settings;
    settings.workers = static_cast<int>(random() % 5);
    settings.chunkTarget = std::initializer_list<size_t>{100, 4096, 65536}.begin()[random() % 3];
    settings.parallelFrom = std::initializer_list<size_t>{0, 200'000}.begin()[random() % 2];
    TestState t;
    t.st.inputName = "in.asm";
    // Handed over in pieces, as a pipe does: a short read is not the end.
    const size_t piece = std::initializer_list<size_t>{1000, 65536, 1 << 20}.begin()[random() % 3];
    PiecewiseSource failingIn(input, piece, readFails ? failAt : input.size());
    MemorySource wholeIn(input);
    FailingSink failingOut(readFails ? translation.size() + 1 : failAt, ENOSPC);
    OutputBuffer out(&failingOut);
    t.st.outFile = &out;
    int readError = 0;
    const general::PassResult result = translateParallel(
        t.st, readFails ? static_cast<ByteSource&>(failingIn) : wholeIn, settings, readError);
    // The last bytes reach the sink at the end, as the program flushes its output.
    const bool flushed = out.flush();
    const std::string what = std::string(readFails ? "read" : "write") + " fails at " +
                             std::to_string(failAt) + ", workers " + std::to_string(settings.workers) +
                             ", chunk " + std::to_string(settings.chunkTarget);
    if (readFails) {
      EXPECT_EQ(result, general::PassResult::ReadFailed) << what;
      EXPECT_EQ(readError, EIO) << what;
    } else {
      EXPECT_TRUE(result == general::PassResult::WriteFailed ||
                  (result == general::PassResult::Done && !flushed))
          << what;
      EXPECT_EQ(out.errorNumber(), ENOSPC) << what;
    }
    EXPECT_TRUE(translation.compare(0, failingOut.text.size(), failingOut.text) == 0)
        << "what was written is not the start of the translation: " << what;
    if (readFails) {
      // The one-thread pass, through the line reader, the same.
      TestState serial;
      PiecewiseSource in(input, piece, failAt);
      auto reader = std::make_unique<LineReader>(in);
      EXPECT_EQ(fast::translateFile(serial.st, *reader), general::PassResult::ReadFailed)
          << what << ", one thread";
      EXPECT_EQ(reader->errorNumber(), EIO) << what << ", one thread";
      const std::string written = serial.fileOutput();
      EXPECT_TRUE(translation.compare(0, written.size(), written) == 0) << what << ", one thread";
    }
  }
}

// A read failure at the very end of the input, after the last bytes, is a failure too, on
// every path: the input is not known to be complete.
TEST(ParallelPass, FailureAfterTheLastByte) {
  std::mt19937 random(37);
  const std::string input = randomSourceOfSize(random, 300'000);
  for (size_t piece : {size_t{4096}, size_t{65536}, input.size()}) {
    for (int workers : {-1, 0, 2}) {
      TestState t;
      PiecewiseSource in(input, piece, input.size());
      general::PassResult result;
      int readError = 0;
      if (workers < 0) {
        auto reader = std::make_unique<LineReader>(in);
        result = fast::translateFile(t.st, *reader);
        readError = reader->errorNumber();
      } else {
        ParallelSettings settings;
        settings.workers = workers;
        settings.parallelFrom = 0;
        result = translateParallel(t.st, in, settings, readError);
      }
      EXPECT_EQ(result, general::PassResult::ReadFailed) << "piece " << piece << ", workers " << workers;
      EXPECT_EQ(readError, EIO) << "piece " << piece << ", workers " << workers;
    }
  }
}

}  // namespace
}  // namespace kestravo
