// Hostile inputs through the real binary: it must finish, exit 0, count every line and agree
// with the in-memory translation and the properties that hold for every input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/properties.h"
#include "testing/random_source.h"
#include "testing/scratch_folder.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string console;
  std::string errors;
  std::string output;
};

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchFolder>(
        std::string("hostile-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  void write(const std::string& name, const std::string& data) { scratch_->write(name, data); }

  /// Runs the program in the test folder; `limit` caps its address space in KiB (0: none);
  /// `prefix` goes in front of the program (limits, a tracer), `input` is standard input.
  Outcome run(const std::string& args, long limit = 0, const std::string& prefix = "",
              const std::string& input = "/dev/null") {
    std::string command = "cd '" + dir_.string() + "' && ";
    if (limit > 0) command += "ulimit -v " + std::to_string(limit) + " && ";
    command += prefix;
    command += "'" KESTRAVO_BINARY "' " + args + " < " + input + " > console.txt 2> errors.txt";
    Outcome r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.console = readFile(dir_ / "console.txt");
    r.errors = readFile(dir_ / "errors.txt");
    r.output = readFile(dir_ / "out.res");
    return r;
  }

  /// Runs the program on data and checks it against the in-memory translation.
  Outcome translateAndCompare(const std::string& data, long limit = 0) {
    write("in.src", data);
    const Outcome r = run("in.src out.res", limit);
    EXPECT_EQ(r.status, 0) << r.errors;
    const PassOutput expected = translateText(data);
    EXPECT_TRUE(r.output == expected.header + expected.file) << "binary and core disagree";
    const std::string summary = "Source lines / errors: " + std::to_string(expected.lines) + " / " +
                                std::to_string(expected.errors) + "\r\n";
    EXPECT_EQ(r.console.substr(r.console.size() - std::min(r.console.size(), summary.size())), summary);
    return r;
  }

  std::unique_ptr<ScratchFolder> scratch_;
  fs::path dir_;
};

/// Lines as the input format defines them: CR, CR LF, LF end a line; Ctrl-Z ends the input.
long long countLines(const std::string& data) {
  long long lines = 0;
  size_t i = 0;
  while (i < data.size() && data[i] != 26) {
    ++lines;
    while (i < data.size() && data[i] != '\r' && data[i] != '\n' && data[i] != 26) ++i;
    if (i == data.size() || data[i] == 26) break;
    if (data[i++] == '\r' && i < data.size() && data[i] == '\n') ++i;
  }
  return lines;
}

TEST_F(Hostile, RandomBinaryFiles) {
  std::mt19937 random(75);
  for (int k = 0; k < 12; ++k) {
    std::string data(random() % 70000, '\0');
    for (char& c : data) c = static_cast<char>(random() % 256);
    if (k % 3 == 0)  // some without Ctrl-Z, so that the whole file is read
      for (char& c : data)
        if (c == 26) c = 'Z';
    const Outcome r = translateAndCompare(data);
    EXPECT_NE(r.console.find("Source lines / errors: " + std::to_string(countLines(data)) + " / "),
              std::string::npos);
    EXPECT_EQ(checkTranslationProperties(data), "");
  }
}

TEST_F(Hostile, HundredMegabyteLineInFlatMemory) {
  // Enough lines in front (over 4 MB) that the threads are at work when the long line comes.
  std::string data;
  for (int k = 0; k < 300000; ++k) data += k % 7 ? "\tMOV\tA,@HL ; c\r\n" : "LOOP: 123\r\n";
  data += "X EQU ";
  data.append(100'000'000, '7');
  data += "\r\nNEXT: NOP ; after\r\n";
  // The address space is capped far below the size of the line.
  const Outcome r = translateAndCompare(data, KESTRAVO_MEMORY_CAP);
  EXPECT_NE(r.output.find("X = " + std::string(248, '7') + "\r\nNEXT: NOP ; after\r\n"), std::string::npos);
}

// A full disk half way: the run fails with the reason, the earlier output stays as it was and
// no temporary is left.
TEST_F(Hostile, DiskFullHalfWayKeepsTheEarlierOutput) {
  std::mt19937 random(9);
  const std::string data = randomSourceOfSize(random, 6'000'000);
  write("in.src", data);
  write("out.res", "earlier output\r\n");
  for (const char* jobs : {"1", "2"}) {
    const Outcome r = run(std::string("in.src out.res -j ") + jobs, 0, "ulimit -f 1000 && ");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("cannot write out.res: File too large"), std::string::npos) << r.errors;
    EXPECT_EQ(r.output, "earlier output\r\n");
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_NE(entry.path().extension(), ".tmp") << "temporary left: " << entry.path();
  }
}

// Memory running out, through the whole range of address-space caps from the least under
// which the program starts at all up by 4 MB: on 1 and 8 threads, in the two-name form (a
// source large enough to be shared among threads) and in a batch. Every run either
// translates everything exactly or says that memory ran out, with status 2; an output that
// was not translated keeps its earlier bytes, and no temporary is left. Where one thread
// fits with a megabyte to spare, eight threads must fit too: they fall back to fewer.
TEST_F(Hostile, OutOfMemoryIsReportedAndCleanedUp) {
  if (KESTRAVO_MEMORY_CAP == 0) GTEST_SKIP() << "the sanitizers need far more address space";
  std::mt19937 random(31);
  const std::string large = randomSourceOfSize(random, 4'400'000);
  const std::string small = randomSource(random, 3000);
  write("in.src", large);
  write("src/a.asm", small);
  write("src/big.asm", large);
  write("src/sub/b.asm", small);
  const PassOutput expectedLarge = translateText(large);
  const PassOutput expectedSmall = translateText(small);
  const std::string earlier = "earlier output\r\n";
  const std::vector<std::pair<std::string, const PassOutput*>> batchOutputs = {
      {"out/a.OUT", &expectedSmall}, {"out/big.OUT", &expectedLarge}, {"out/sub/b.OUT", &expectedSmall}};

  long start = 0;
  for (long cap = 3072; cap <= 32768 && start == 0; cap += 128)
    if (run("--version", cap).status == 0) start = cap;
  ASSERT_NE(start, 0) << "the program did not start under any cap";

  struct Form {
    const char* name;
    std::string args;
    long leastFit = 0;  ///< the least cap under which it translated everything
    bool reported = false;
  };
  Form forms[] = {{"two names, -j 1", "in.src out.res -j 1"},
                  {"two names, -j 8", "in.src out.res -j 8"},
                  {"batch, -j 1", "-o out src -j 1"},
                  {"batch, -j 8", "-o out src -j 8"}};
  for (long cap = start; cap <= start + 4096; cap += 256) {
    for (Form& form : forms) {
      const std::string where = std::string(form.name) + " under " + std::to_string(cap) + " KiB";
      const bool batch = form.args[0] == '-';
      write("out.res", earlier);
      for (const auto& [name, expected] : batchOutputs) write(name, earlier);
      const Outcome r = run(form.args, cap);
      ASSERT_TRUE(r.status == 0 || r.status == 2) << where << ": status " << r.status << "\n" << r.errors;
      if (r.status == 0) {
        EXPECT_EQ(r.errors, "") << where;
        if (form.leastFit == 0) form.leastFit = cap;
      } else {
        form.reported = true;
        std::istringstream lines(r.errors);
        for (std::string line; std::getline(lines, line);) {
          const bool told = line.rfind("kestravo: ", 0) == 0 &&
                            (line.ends_with("out of memory") || line.ends_with("files not translated"));
          EXPECT_TRUE(told) << where << ": " << line;
        }
      }
      if (!batch) {
        const std::string whole = expectedLarge.header + expectedLarge.file;
        EXPECT_TRUE(r.output == (r.status == 0 ? whole : earlier)) << where;
      } else {
        for (const auto& [name, expected] : batchOutputs) {
          const std::string output = readFile(dir_ / name);
          EXPECT_TRUE(output == expected->header + expected->file || (r.status == 2 && output == earlier))
              << where << ": " << name;
        }
      }
      for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".tmp") << where << ": temporary left: " << entry.path();
      // Eight threads fall back to fewer: with a megabyte more than one thread needs, they fit.
      const Form& single = batch ? forms[2] : forms[0];
      if (&form != &single && single.leastFit != 0 && cap >= single.leastFit + 1024) {
        EXPECT_EQ(r.status, 0) << where << ": one thread fits from " << single.leastFit << " KiB";
      }
    }
  }
  for (const Form& form : forms) {
    EXPECT_TRUE(form.reported) << form.name << ": no cap was tight enough to run out";
    EXPECT_NE(form.leastFit, 0) << form.name << ": no cap was wide enough to translate";
  }
}

// A read that fails after some data, injected with strace into the program's own reads of
// its input: on 1 and 2 threads, in the two-name form (a small file and one large enough to
// be shared among threads), from a pipe on standard input, and in a batch. The failure is
// told with the input's name and the reason, the status is 2, the earlier output stays and
// no temporary is left; in a batch the other file is translated.
TEST_F(Hostile, ReadFailureAfterSomeDataFailsTheRun) {
  if (KESTRAVO_SANITIZED) GTEST_SKIP() << "the sanitizers' own reads would be counted";
  if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  std::mt19937 random(41);
  // Not a whole number of 64 KiB blocks, so that the last read of data is a short one and the
  // read behind it, which fails, belongs to the same call of the library.
  const std::string small = randomSourceOfSize(random, 65536 + 1000);
  const std::string large = randomSourceOfSize(random, 4'500'000);
  const std::string earlier = "earlier output\r\n";
  /// strace failing the when-th read of the file at path with EIO, in every thread.
  const auto failing = [&](const std::string& path, const std::string& when) {
    return "strace -f -qq -o /dev/null -P '" + (dir_ / path).string() +
           "' -e trace=read -e inject=read:error=EIO:when=" + when + " ";
  };
  /// The number of reads of the file at path in a run with these arguments.
  const auto readsOf = [&](const std::string& path, const std::string& args) {
    run(args, 0, "strace -f -qq -o trace.txt -P '" + (dir_ / path).string() + "' -e trace=read ");
    std::istringstream trace(readFile(dir_ / "trace.txt"));
    int reads = 0;
    for (std::string line; std::getline(trace, line);) reads += line.find("read(") != std::string::npos;
    return reads;
  };
  const auto noTemporary = [&](const std::string& what) {
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      EXPECT_NE(entry.path().extension(), ".tmp") << what << ": temporary left: " << entry.path();
  };
  /// Runs the two-name form over an earlier out.res: it must fail with these errors.
  const auto expectReadFailure = [&](const std::string& what, const std::string& args,
                                     const std::string& prefix, const std::string& input,
                                     const std::string& errors) {
    write("out.res", earlier);
    const Outcome r = run(args, 0, prefix, input);
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_EQ(r.errors, errors) << what;
    EXPECT_TRUE(r.output == earlier) << what << ": the earlier output was replaced";
    noTemporary(what);
  };
  for (const char* jobs : {"1", "2"}) {
    // Two names: the last read of the file fails, behind the last bytes.
    for (const std::string* data : {&small, &large}) {
      const std::string what = std::to_string(data->size()) + " bytes on " + jobs + " threads";
      write("in.src", *data);
      const std::string args = std::string("in.src out.res -j ") + jobs;
      const int reads = readsOf("in.src", args);
      ASSERT_GE(reads, 3) << what;
      expectReadFailure(what, args, failing("in.src", std::to_string(reads)), "/dev/null",
                        "kestravo: cannot read in.src: Input/output error\n");
    }
    // Standard input from a pipe: its second read fails, after the first has handed over what
    // the writer had put in by then.
    {
      const std::string what = std::string("a pipe on ") + jobs + " threads";
      write("in.src", large);
      fs::remove(dir_ / "in.fifo");
      ASSERT_EQ(::mkfifo((dir_ / "in.fifo").c_str(), 0600), 0);
      // In the background, in the test folder; given up after a while should nobody read.
      const std::string writer =
          "{ timeout 60 sh -c '(head -c 1000 in.src; sleep 0.3; tail -c +1001 in.src) > in.fifo' 2> "
          "/dev/null & } ; ";
      expectReadFailure(what, std::string("- out.res -j ") + jobs, writer + failing("in.fifo", "2"),
                        "in.fifo", "kestravo: cannot read -: Input/output error\n");
    }
    // A batch: the first file's last read fails; the second file is translated.
    {
      const std::string what = std::string("a batch on ") + jobs + " threads";
      write("a.asm", small);
      write("b.asm", small);
      write("out/a.OUT", earlier);
      write("out/b.OUT", earlier);
      const Outcome r = run(std::string("-o out a.asm b.asm -j ") + jobs, 0, failing("a.asm", "3"));
      EXPECT_EQ(r.status, 2) << what;
      EXPECT_EQ(r.errors,
                "kestravo: cannot read a.asm: Input/output error\nkestravo: 1 of 2 files not translated\n")
          << what;
      EXPECT_TRUE(readFile(dir_ / "out/a.OUT") == earlier) << what << ": the earlier output was replaced";
      const PassOutput expected = translateText(small);
      EXPECT_TRUE(readFile(dir_ / "out/b.OUT") == expected.header + expected.file) << what;
      noTemporary(what);
    }
  }
}

// Failures in the middle of a batch, on one thread and on three: a source whose reading fails,
// an output that outgrows the file size limit (a disk that fills) half way, an output that is
// a full device. Each is told in command-line order with its reason, the earlier output of
// its name stays as it was, every other file is translated, and no temporary is left.
TEST_F(Hostile, FailuresInTheMiddleOfABatch) {
  std::mt19937 random(17);
  const std::string small = randomSource(random, 200);
  const std::string large = randomSourceOfSize(random, 3'000'000);
  write("a.asm", small);
  write("c.asm", large);
  write("d.asm", small);
  write("e.asm", small);
  const PassOutput expected = translateText(small);
  for (const char* jobs : {"1", "3"}) {
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    write("out/c.OUT", "earlier output\r\n");
    fs::create_symlink("/dev/full", dir_ / "out" / "d.OUT");
    const Outcome r = run(std::string("-o out a.asm /proc/./self/mem c.asm d.asm e.asm -j ") + jobs, 0,
                          "ulimit -f 1000 && ");
    EXPECT_EQ(r.status, 2) << jobs;
    EXPECT_EQ(r.errors,
              "kestravo: cannot read /proc/./self/mem: Input/output error\n"
              "kestravo: cannot write out/c.OUT: File too large\n"
              "kestravo: cannot write out/d.OUT: No space left on device\n"
              "kestravo: 3 of 5 files not translated\n")
        << jobs;
    EXPECT_NE(r.console.find("Files / source lines / errors: 2 / "), std::string::npos) << jobs;
    EXPECT_TRUE(readFile(dir_ / "out" / "a.OUT") == expected.header + expected.file) << jobs;
    EXPECT_TRUE(readFile(dir_ / "out" / "e.OUT") == expected.header + expected.file) << jobs;
    EXPECT_EQ(readFile(dir_ / "out" / "c.OUT"), "earlier output\r\n") << jobs;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "mem.OUT")) << jobs;
    EXPECT_TRUE(fs::is_symlink(dir_ / "out" / "d.OUT")) << jobs;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      EXPECT_NE(entry.path().extension(), ".tmp") << "temporary left: " << entry.path();
  }
}

// A reader that closes standard output early ends the run quietly: the signal of a broken
// pipe, no message, no hang, no temporary.
TEST_F(Hostile, StandardOutputClosedEarly) {
  std::string data;
  for (int k = 0; k < 300000; ++k) data += "\tMOV\tA,@HL ; c\r\nLOOP: 123\r\n";
  write("in.src", data);
  for (const std::string& args : {std::string("in.src -"), std::string("- - < in.src")}) {
    const std::string command = "cd '" + dir_.string() + "' && ('" KESTRAVO_BINARY "' " + args +
                                " 2> errors.txt; echo $? > status.txt) | head -c 1000 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(dir_ / "status.txt"), "141\n") << args;
    EXPECT_EQ(readFile(dir_ / "errors.txt").find("kestravo:"), std::string::npos) << args;
  }
  // The console closed early in the batch form: every file is still translated.
  const std::string command = "cd '" + dir_.string() +
                              "' && ('" KESTRAVO_BINARY
                              "' -o out in.src /D 2> errors.txt;"
                              " echo $? > status.txt) | head -c 1000 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(dir_ / "status.txt"), "141\n");
  const PassOutput expected = translateText(data);
  EXPECT_TRUE(readFile(dir_ / "out" / "in.OUT") == expected.header + expected.file);
}

// Many files in one call: whatever the number of threads, the same outputs and the same
// console, byte for byte, as one file at a time.
/// The path of source k of a generated tree below its folder, with the given extension.
std::string treePath(int k, const char* extension) {
  char path[40];
  std::snprintf(path, sizeof path, "d%d/f%d.%s", k % 4, k, extension);
  return path;
}

TEST_F(Hostile, BatchIsTheSameOnEveryNumberOfThreads) {
  std::mt19937 random(21);
  for (int k = 0; k < 40; ++k) {
    const int lines = k % 10 == 0 ? 20000 : static_cast<int>(random() % 300);
    write("src/" + treePath(k, "asm"), randomSource(random, lines));
  }
  std::string reference;
  for (const char* jobs : {"1", "2", "3", "16"}) {
    const std::string out = std::string("out") + jobs;
    const Outcome r = run("-o " + out + " src /L /E -j " + jobs);
    EXPECT_EQ(r.status, 1) << r.errors;
    std::string all = r.console;
    for (int k = 0; k < 40; ++k) all += readFile(dir_ / out / treePath(k, "OUT"));
    for (size_t at = 0; (at = all.find(out + "/", at)) != std::string::npos;)
      all.replace(at, out.size(), "out");
    if (reference.empty()) reference = all;
    EXPECT_TRUE(all == reference) << "-j " << jobs;
  }
  // Each output is what the two-name form makes of its file.
  const PassOutput one = translateText(readFile(dir_ / "src" / "d1" / "f5.asm"));
  EXPECT_TRUE(readFile(dir_ / "out1" / "d1" / "f5.OUT") == one.header + one.file);
}

TEST_F(Hostile, MillionLinesOfPunctuation) {
  std::mt19937 random(7);
  const char alphabet[] = {'\'', ';', ',', '\t', ' '};
  std::string data;
  for (int k = 0; k < 1'000'000; ++k) {
    for (unsigned n = random() % 12; n > 0; --n) data += alphabet[random() % 5];
    data += "\r\n";
  }
  const Outcome r = translateAndCompare(data);
  EXPECT_NE(r.console.find("Source lines / errors: 1000000 / "), std::string::npos);
}

TEST_F(Hostile, EveryByteInEveryPositionOfAStatement) {
  const std::string statement = "L:\tMOV\tA,#'a' ; c";
  std::string data;
  std::string withCtrlZ;
  for (size_t at = 0; at <= statement.size(); ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string variant = statement;
      if (at < statement.size())
        variant[at] = static_cast<char>(byte);
      else
        variant += static_cast<char>(byte);
      (byte == 26 ? withCtrlZ : data) += variant + "\r\n";
    }
  }
  const Outcome r = translateAndCompare(data);
  EXPECT_NE(r.console.find("Source lines / errors: " + std::to_string(countLines(data)) + " / "),
            std::string::npos);
  EXPECT_EQ(checkTranslationProperties(data), "");
  // Ctrl-Z ends the input wherever it stands; what stands before it on its line is a line.
  const size_t variant = statement.size() + 2;
  const Outcome first = translateAndCompare(withCtrlZ.substr(0, variant));
  EXPECT_NE(first.console.find("Source lines / errors: 0 / 0"), std::string::npos);
  const Outcome fifth = translateAndCompare(withCtrlZ.substr(5 * variant, variant));
  EXPECT_NE(fifth.console.find("Source lines / errors: 1 / "), std::string::npos);
  EXPECT_NE(fifth.output.find("UCOM75X\r\nL:\tMO\r\n"), std::string::npos);
}

// Every byte but Ctrl-Z inserted at, and put in place of the byte at, every position of
// statements of other forms: a memory operand, a register pair, a bit operand, a definition,
// a data list with a string, a branch with its prefix.
TEST_F(Hostile, EveryByteInsertedOrReplacedInStatementsOfEveryForm) {
  const char* const statements[] = {"\tMOV\tA,@HL",  "\tOUT\tPORT3,XA", "\tSET1\t@H+X.1",
                                    "K EQU 0FH ; k", "M:\tDB\t'AB',1",  "\tBR\t$L+2"};
  std::string data;
  for (const std::string statement : statements) {
    for (size_t at = 0; at <= statement.size(); ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        if (byte == 26) continue;
        std::string inserted = statement;
        inserted.insert(at, 1, static_cast<char>(byte));
        data += inserted + "\r\n";
        if (at == statement.size()) continue;
        std::string replaced = statement;
        replaced[at] = static_cast<char>(byte);
        data += replaced + "\r\n";
      }
    }
  }
  const Outcome r = translateAndCompare(data);
  EXPECT_NE(r.console.find("Source lines / errors: " + std::to_string(countLines(data)) + " / "),
            std::string::npos);
  EXPECT_EQ(checkTranslationProperties(data), "");
}

TEST_F(Hostile, LinesAroundTheLengthLimit) {
  struct Kind {
    std::string head;      // source text in front of the filler
    std::string expected;  // output text in front of the filler
    std::string tail;      // output text behind the filler
  } kinds[] = {
      {"X EQU ", "X = ", ""},
      {"C CSEG ", "C: .APC 0 ; CSEG ", ""},
      {"\tDB\t", "\t.DATA.8\t", ""},
      {"\tMOV\tA,#", "\tMOVE.4\t#", ",A"},
      {"\tBR\t!", "\tJUMP\t14^", ""},
      {"\tORG\t", "\t.LOC\t", ""},
      {"; ", "; ", ""},
  };
  for (const Kind& kind : kinds) {
    for (size_t length : {253u, 254u, 255u, 256u}) {
      const std::string source = kind.head + std::string(length - kind.head.size(), '1');
      const size_t kept = std::min<size_t>(length, 254) - kind.head.size();
      std::string expected = kind.expected + std::string(kept, '1') + kind.tail + "\r\n";
      if (kind.head == "C CSEG ") expected += "\t.LOC\t" + std::string(kept, '1') + "\r\n";
      const Outcome r = translateAndCompare(source + "\r\n");
      EXPECT_EQ(r.output.substr(r.output.find("UCOM75X\r\n", 10) + 9), expected) << kind.head << length;
    }
  }
}

TEST_F(Hostile, RewritingGrowsFarBeyondTheBuffer) {
  // Each LOW becomes "(" and appends ") .AND. 16'FF" to the end of the value.
  const int count = 60;
  std::string lows;
  std::string grown = "X = ";
  for (int k = 0; k < count; ++k) {
    lows += "LOW ";
    grown += k + 1 < count ? "( " : "(";
  }
  for (int k = 0; k < count; ++k) grown += ") .AND. 16'FF";
  const Outcome r = translateAndCompare("X EQU " + lows + "; c\r\n");
  EXPECT_NE(r.output.find(grown + "; c\r\n"), std::string::npos);

  const Outcome dollars = translateAndCompare("\tMOV\tA,#" + std::string(240, '$') + " ; c\r\n");
  std::string apc;
  for (int k = 0; k < 240; ++k) apc += "APC";
  EXPECT_NE(dollars.output.find("\tMOVE.4\t#" + apc + ",A ; c\r\n"), std::string::npos);
}

TEST_F(Hostile, InputThatIsGoneOrNoFile) {
  // Removed before it could be opened: refused, then the prompt finds standard input at its end.
  Outcome r = run("gone.src out.res");
  EXPECT_NE(r.console.find("Cannot open gone.src\r\nInput filename (.INP):  "), std::string::npos);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      r.errors,
      "kestravo: cannot open gone.src: No such file or directory; standard input ended at the prompt for "
      "another name; nothing translated\n");
  // A directory is no input either.
  fs::create_directories(dir_ / "folder.src");
  r = run("folder.src out.res");
  EXPECT_NE(r.console.find("Cannot open folder.src\r\n"), std::string::npos);
  EXPECT_NE(r.errors.find("cannot open folder.src: Is a directory;"), std::string::npos) << r.errors;
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(fs::exists(dir_ / "out.res"));
}

TEST_F(Hostile, InputFromAPipeWhoseWriterStops) {
  const fs::path pipe = dir_ / "in.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string command = "(printf 'A: NOP\\r\\nB: HALT ; half' > '" + pipe.string() + "') &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Outcome r = run("in.pipe out.res");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("A: NOP\r\nB: SLEEP ; half\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kestravo
