// The threads against the serial path, round after round: random sources through random
// chunk sizes and worker counts, random batches and large files on random numbers of threads.
// Every result must be the serial one byte for byte: output, console, counts and status.
//
//   kestravo_stress [--rounds N] [--seconds S] [--seed N]
//
// Round k runs from seed + k alone, so a failing round is run again by itself with
// --seed <its seed> --rounds 1.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "testing/random_source.h"
#include "testing/scratch_folder.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

/// A size from 1 to limit, spread evenly over the orders of magnitude.
size_t spreadSize(std::mt19937& random, size_t limit) {
  const double exponent =
      std::uniform_real_distribution<double>(0, std::log2(static_cast<double>(limit)))(random);
  return static_cast<size_t>(std::exp2(exponent));
}

std::string describe(const ParallelSettings& s) {
  return "workers " + std::to_string(s.workers) + ", chunk " + std::to_string(s.chunkTarget) + "/" +
         std::to_string(s.chunkCapacity) + ", buffers " + std::to_string(s.outputCapacity) + "/" +
         std::to_string(s.consoleCapacity) + ", parallel from " + std::to_string(s.parallelFrom);
}

/// One source through the serial pass and through chunks on threads, all settings random.
std::string checkChunks(std::mt19937& random) {
  // Mostly small sources, now and then one of several megabytes.
  const int lines = random() % 8 == 0 ? 20000 + static_cast<int>(random() % 100000)
                                      : static_cast<int>(spreadSize(random, 3000));
  const std::string input = randomSource(random, lines);
  const PassOptions options{random() % 3 != 0, random() % 4 == 0, random() % 2 == 0};
  ParallelSettings settings;
  settings.workers = static_cast<int>(random() % (ParallelSettings::kMostWorkers + 1));
  settings.chunkTarget = spreadSize(random, 256 * 1024);
  settings.chunkCapacity = std::max<size_t>(settings.chunkTarget, general::kReadLimit + 2 + random() % 300);
  if (random() % 2) settings.chunkCapacity += spreadSize(random, 128 * 1024);
  // Small buffers make workers pause, so that the writer translates the rest of a chunk.
  settings.outputCapacity = random() % 4 == 0 ? random() % 100 : spreadSize(random, 512 * 1024);
  settings.consoleCapacity = random() % 4 == 0 ? random() % 100 : spreadSize(random, 128 * 1024);
  settings.parallelFrom = random() % 2 ? 0 : spreadSize(random, input.size() + 1);
  const PassOutput serial = translateTextWith(input, options);
  const PassOutput parallel = translateTextWith(input, options, &settings);
  const std::string where = " (" + std::to_string(input.size()) + " bytes, " + describe(settings) + ")";
  const std::string difference = passDifference(parallel, serial);
  return difference.empty() ? difference : difference + where;
}

struct ProgramRun {
  int status = 0;
  std::string console;
  std::string errors;
  std::string outputs;  ///< every file below the output folder: name and bytes
};

/// Runs the program in this process; `out` names the output, whose name is written as OUT in
/// the console, so that two runs into two folders compare.
ProgramRun runIn(std::vector<std::string> args, const fs::path& out) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in;
  std::ostringstream console;
  std::ostringstream errors;
  ProgramRun r;
  r.status = runProgram(views, ConsoleStreams{in, console, errors, false, false});
  r.console = console.str();
  r.errors = errors.str();
  for (std::string* text : {&r.console, &r.errors})
    for (size_t at = 0; (at = text->find(out.string(), at)) != std::string::npos;)
      text->replace(at, out.string().size(), "OUT");
  if (fs::is_directory(out)) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(out)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
      r.outputs +=
          f.lexically_relative(out).string() + "\n" + (fs::is_directory(f) ? "" : readFile(f)) + "\n";
  } else {
    r.outputs = readFile(out);
  }
  return r;
}

std::string compareRuns(const ProgramRun& serial, const ProgramRun& threaded, const std::string& where) {
  if (threaded.status != serial.status)
    return "status " + std::to_string(threaded.status) + ", serial " + std::to_string(serial.status) + where;
  if (threaded.console != serial.console) return "console differs" + where;
  if (threaded.errors != serial.errors) return "error stream differs" + where;
  if (threaded.outputs != serial.outputs) return "outputs differ" + where;
  return {};
}

/// A batch of random files (some in folders, now and then a missing one or a large one) on
/// one thread and on a random number of threads.
std::string checkBatch(std::mt19937& random, const fs::path& dir) {
  fs::remove_all(dir);
  const int files = 1 + static_cast<int>(random() % 12);
  std::vector<std::string> inputs;
  for (int k = 0; k < files; ++k) {
    fs::path name = dir / "src";
    if (random() % 3 == 0) name /= "sub";
    char file[32];
    std::snprintf(file, sizeof file, "f%d.asm", k);
    name /= file;
    const int lines = random() % 20 == 0 ? 150000 : static_cast<int>(spreadSize(random, 2000));
    writeFile(name, randomSource(random, lines));
    inputs.push_back(name.string());
  }
  if (random() % 2) inputs = {(dir / "src").string()};  // the folder instead of its files
  if (random() % 8 == 0)
    inputs.insert(inputs.begin() + random() % (inputs.size() + 1), (dir / "missing.asm").string());
  std::vector<std::string> switches;
  if (random() % 3 == 0) switches.push_back("/L");
  if (random() % 3 == 0) switches.push_back("/E");
  if (random() % 4 == 0) switches.push_back("/D");
  if (random() % 4 == 0) switches.push_back("/N");
  const std::string jobs = std::to_string(2 + random() % 15);
  const auto args = [&](const fs::path& out, const std::string& j) {
    std::vector<std::string> a = switches;
    a.insert(a.end(), {"-o", out.string(), "-j", j});
    a.insert(a.end(), inputs.begin(), inputs.end());
    return a;
  };
  const ProgramRun serial = runIn(args(dir / "out1", "1"), dir / "out1");
  const ProgramRun threaded = runIn(args(dir / "outN", jobs), dir / "outN");
  return compareRuns(serial, threaded,
                     " (batch of " + std::to_string(inputs.size()) + " on " + jobs + " threads)");
}

/// One file over 4 MB, so that the threads share it from its first line, against one thread.
std::string checkLargeFile(std::mt19937& random, const fs::path& dir) {
  fs::remove_all(dir);
  std::string data;
  while (data.size() < 4'300'000) data += randomSource(random, 2000);
  writeFile(dir / "in.asm", data);
  std::vector<std::string> switches;
  if (random() % 2) switches.push_back("/L");
  if (random() % 3 == 0) switches.push_back("/D");
  const std::string jobs = std::to_string(2 + random() % 7);
  const auto args = [&](const fs::path& out, const std::string& j) {
    std::vector<std::string> a = {(dir / "in.asm").string(), out.string(), "-j", j};
    a.insert(a.end(), switches.begin(), switches.end());
    return a;
  };
  const ProgramRun serial = runIn(args(dir / "one.res", "1"), dir / "one.res");
  const ProgramRun threaded = runIn(args(dir / "all.res", jobs), dir / "all.res");
  return compareRuns(serial, threaded,
                     " (" + std::to_string(data.size()) + " bytes on " + jobs + " threads)");
}

int stress(int argc, char** argv) {
  long rounds = 0;
  long seconds = 0;
  unsigned long seed =
      static_cast<unsigned long>(std::chrono::system_clock::now().time_since_epoch().count() % 1000000);
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string option = argv[k];
    const long value = std::strtol(argv[k + 1], nullptr, 10);
    if (option == "--rounds")
      rounds = value;
    else if (option == "--seconds")
      seconds = value;
    else if (option == "--seed")
      seed = static_cast<unsigned long>(value);
    else {
      std::fprintf(stderr, "usage: kestravo_stress [--rounds N] [--seconds S] [--seed N]\n");
      return 2;
    }
  }
  if (rounds == 0 && seconds == 0) rounds = 20;
  const ScratchFolder scratch("stress");
  const fs::path& dir = scratch.path();
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  int failures = 0;
  for (long k = 0; rounds == 0 || k < rounds; ++k) {
    if (seconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) break;
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed + static_cast<unsigned long>(k)));
    std::string failure = checkChunks(random);
    if (failure.empty()) failure = checkBatch(random, dir);
    if (failure.empty() && random() % 6 == 0) failure = checkLargeFile(random, dir);
    ++done;
    if (!failure.empty()) {
      ++failures;
      std::fprintf(stderr, "FAIL: %s\n  again: kestravo_stress --seed %lu --rounds 1\n", failure.c_str(),
                   seed + static_cast<unsigned long>(k));
    }
  }
  std::printf("stress: %ld rounds from seed %lu, %d failed\n", done, seed, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kestravo

int main(int argc, char** argv) { return kestravo::stress(argc, argv); }
