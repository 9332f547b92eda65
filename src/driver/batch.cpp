#include "driver/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "driver/batch_files.h"
#include "driver/console_order.h"
#include "driver/included_files.h"
#include "driver/parallel_pass.h"
#include "driver/run_settings.h"
#include "fast/fast_core.h"
#include "io/byte_stream.h"
#include "io/output_file.h"
#include "io/text_io.h"
#include "io/worker_pool.h"
#include "report/report.h"

namespace kestravo {

namespace {

namespace fs = std::filesystem;

/// More threads than this only cost memory: each holds a statement state and its buffers.
constexpr int kMostBatchWorkers = 64;
/// Memory that the files of a batch need besides the workers: streams, names, messages.
constexpr size_t kFilesRoom = 256 * 1024;
/// Console text of one file held before it must wait for its turn to be shown.
constexpr size_t kFileConsoleCapacity = 64 * 1024;

/// What a thread keeps from one file to the next.
struct Worker {
  Worker(const general::TranslatorState& config, size_t consoleCapacity, bool reporting,
         const RunFiles& files)
      : st(std::make_unique<general::TranslatorState>(config)),
        includes(files),
        console(nullptr, consoleCapacity),
        reader(noInput),
        out(nullptr),
        spool(reporting ? std::make_unique<FindingSpool>() : nullptr) {}
  std::unique_ptr<general::TranslatorState> st;
  IncludeLookup includes;  ///< the files that the file under way may name
  OutputBuffer console;
  MemorySource noInput{{}};
  LineReader reader;                    ///< its block buffer serves every file of the thread
  OutputBuffer out;                     ///< likewise
  std::unique_ptr<FindingSpool> spool;  ///< the porting report's findings of its files
};

/// What a file's translation counted.
struct FileCounts {
  std::int64_t lines = 0;
  std::int64_t errors = 0;
  std::int64_t warnings = 0;
};

/// The steps of a batch whose files are collected and may be written: the workers made, the
/// files translated, the totals and the report written.
class Batch {
 public:
  Batch(const CommandLine& cl, ConsoleStreams console, const words::WordList* words,
        const std::vector<BatchFile>& files, std::vector<std::string> folderFailures);

  /// Translates every file, on as many threads as memory allows.
  void translateAll();
  /// Writes what closes the run (the files passed over, the totals, the report) and returns
  /// its status; hadProblems: an input gave no file.
  int finish(size_t passedOver, bool hadProblems);

 private:
  void makeWorkers();
  std::unique_ptr<WorkerPool> startThreads();
  void job(size_t i, int w);
  std::string translateOne(size_t i, Worker& worker, OutputBuffer& con, FileCounts& counts);
  void startFile(const BatchFile& file, Worker& worker, OutputBuffer& con, const std::string& heading);
  general::PassResult runPass(size_t i, Worker& worker, ByteSource& source, OutputBuffer& con,
                              int& readError);
  void tellPassedOver(size_t passedOver);
  bool writeTheReport();

  const CommandLine& cl_;
  ConsoleStreams console_;
  const words::WordList* words_;
  const std::vector<BatchFile>& files_;
  const std::vector<std::string> folderFailures_;
  RunFiles runFiles_;  ///< the files a word list's file rule may name: the run's sources
  ConsoleSink conSink_;
  OutputBuffer con_;
  ConsoleOrder order_;
  general::TranslatorState config_;
  size_t consoleCapacity_ = 0;
  ParallelSettings parallel_;
  bool oneFileOnAllThreads_ = false;  ///< a batch of one file uses the threads on its chunks
  bool reporting_ = false;
  std::vector<ReportedFile> reported_;  ///< in command-line order, whichever thread did it
  std::vector<std::unique_ptr<Worker>> workers_;
};

Batch::Batch(const CommandLine& cl, ConsoleStreams console, const words::WordList* words,
             const std::vector<BatchFile>& files, std::vector<std::string> folderFailures)
    : cl_(cl),
      console_(console),
      words_(words),
      files_(files),
      folderFailures_(std::move(folderFailures)),
      conSink_(console.out),
      con_(&conSink_),
      order_(files.size(), con_, console.err, console.isTerminal) {
  if (words != nullptr) {
    for (const BatchFile& f : files) runFiles_.add(f.input, f.output);
    runFiles_.finish();
  }
  configure(config_, switchesOf(cl, words));
  config_.progressStars = false;  // a batch shows no stars
  config_.consoleIsTerminal = false;
  size_t longestName = 0;
  for (const BatchFile& f : files) longestName = std::max(longestName, f.input.size() + f.output.size());
  consoleCapacity_ = kFileConsoleCapacity + general::kLineOutputRoom + longestName + 16;
  parallel_.workers = workerCount(cl.jobs);
  oneFileOnAllThreads_ = files.size() == 1 && parallel_.workers > 1;
  reporting_ = !cl.reportName.empty();
  reported_.resize(reporting_ ? files.size() : 0);
}

void Batch::translateAll() {
  makeWorkers();
  const std::unique_ptr<WorkerPool> threads = startThreads();
  if (threads == nullptr) {
    for (size_t i = 0; i < files_.size(); ++i) job(i, 0);
    return;
  }
  for (size_t i = 0; i < files_.size(); ++i) threads->submit(i);
  for (size_t i = 0; i < files_.size(); ++i) threads->waitDone(i);
}

/// A worker for each thread, as many as memory allows, and at least one.
void Batch::makeWorkers() {
  const int wanted =
      static_cast<int>(std::min<size_t>(static_cast<size_t>(std::min(parallel_.workers, kMostBatchWorkers)),
                                        std::max<size_t>(files_.size(), 1)));
  workers_.reserve(static_cast<size_t>(wanted));
  makeWorkersWhileMemoryLasts(wanted, [&] {
    workers_.push_back(std::make_unique<Worker>(config_, consoleCapacity_, reporting_, runFiles_));
  });
  if (workers_.empty()) throw std::bad_alloc();
}

/// The threads of the workers; null to translate the files here, one after the other. Room for
/// what the files need besides (streams, names, messages) is held while the threads start, so
/// that their stacks cannot take it, or one worker fewer leaves it. A thread that cannot be
/// started leaves its worker unused.
std::unique_ptr<WorkerPool> Batch::startThreads() {
  if (workers_.size() <= 1 || oneFileOnAllThreads_) return nullptr;
  void* filesRoom = nullptr;
  try {
    filesRoom = ::operator new(kFilesRoom);
  } catch (const std::bad_alloc&) {
    workers_.pop_back();
  }
  std::unique_ptr<WorkerPool> threads;
  try {
    if (workers_.size() > 1)
      threads = std::make_unique<WorkerPool>(static_cast<int>(workers_.size()), files_.size(),
                                             [this](size_t i, int w) { job(i, w); });
  } catch (const std::bad_alloc&) {
    // No room for the pool: the files are translated here, one after the other.
  }
  ::operator delete(filesRoom);
  return threads;
}

/// Translates file i on worker w: its name line, its translation, its place in the console.
void Batch::job(size_t i, int w) {
  Worker& worker = *workers_[static_cast<size_t>(w)];
  FileCounts counts;
  // The one file of a batch on all threads shows its console text at once.
  OutputBuffer& fileConsole = oneFileOnAllThreads_ ? con_ : worker.console;
  if (!cl_.quiet) {
    fileConsole.write(files_[i].input);
    fileConsole.write(" -> ");
    fileConsole.writeLine(files_[i].output);
  }
  std::string failure;
  try {
    failure = folderFailures_[i];
    if (failure.empty()) failure = translateOne(i, worker, fileConsole, counts);
  } catch (const std::bad_alloc&) {
    // The file's temporary is gone; the other files go on.
    try {
      failure = "cannot translate " + files_[i].input + ": out of memory";
    } catch (const std::bad_alloc&) {
      failure = "out of memory";  // short enough to need no allocation
    }
  }
  order_.finish(i, worker.console, failure, counts.lines, counts.errors, counts.warnings);
}

/// Translates one file of the batch into its output, its console text going to con; the
/// failure message, or empty.
std::string Batch::translateOne(size_t i, Worker& worker, OutputBuffer& con, FileCounts& counts) {
  const BatchFile& file = files_[i];
  general::TranslatorState& st = *worker.st;
  std::error_code ec;
  if (fs::is_directory(file.input, ec)) return "cannot open " + file.input + ": " + reasonText(EISDIR);
  std::FILE* in = std::fopen(file.input.c_str(), "rb");
  if (in == nullptr) return "cannot open " + file.input + ": " + reasonText(errno);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closeIn(in, std::fclose);
  OutputFile out;
  if (!out.open(file.output)) return "cannot create " + file.output + ": " + reasonText(out.errorNumber());

  FileSource source(in);
  FileSink sink(out.file());
  worker.out.attach(&sink);
  // Under /Q nothing names the file of a report but /L's line: its first report is headed by it.
  const std::string heading = cl_.quiet && files_.size() > 1 ? file.input + ":" : std::string();
  startFile(file, worker, con, heading);
  struct ForgetHeading {
    general::TranslatorState& st;
    ~ForgetHeading() { st.reportHeading = {}; }
  } forgetHeading{st};
  const std::uint64_t findingsBegin = worker.spool ? worker.spool->mark() : 0;
  int readError = 0;
  const general::PassResult result = runPass(i, worker, source, con, readError);
  if (result == general::PassResult::ReadFailed)
    return "cannot read " + file.input + ": " + reasonText(readError);
  if (result != general::PassResult::Done || !worker.out.flush())
    return "cannot write " + file.output + ": " + reasonText(worker.out.errorNumber());
  worker.out.attach(nullptr);
  if (!out.commit()) return "cannot write " + file.output + ": " + reasonText(out.errorNumber());
  counts = {st.lineCount, st.errCount, st.warningCount};
  if (worker.spool)
    reported_[i] = ReportedFile{file.input,         st.lineCount,  st.statementCount,   st.errCount,
                                worker.spool.get(), findingsBegin, worker.spool->mark()};
  if (!cl_.quiet) writeSummary(con, st.lineCount, st.errCount);
  return {};
}

/// Points the worker's state at the file: its output, console, names and counts from zero.
void Batch::startFile(const BatchFile& file, Worker& worker, OutputBuffer& con, const std::string& heading) {
  general::TranslatorState& st = *worker.st;
  st.outFile = &worker.out;
  st.console = &con;
  st.inputName = file.input;
  if (st.words != nullptr) {
    worker.includes.setIncluder(file.input, file.output);
    st.includes = &worker.includes;
  }
  st.reportHeading = heading;
  st.lineCount = 0;
  st.errCount = 0;
  st.warningCount = 0;
  st.statementCount = 0;
  st.findings = worker.spool && !worker.spool->failed() ? &worker.spool->buffer() : nullptr;
  st.progressCount = 0;
  st.consoleAtLineStart = true;
  st.consoleStartKnown = true;
}

/// The pass over the file: on this thread, its console shown in its turn when it fills; or,
/// for the one file of the batch, its chunks on all threads.
general::PassResult Batch::runPass(size_t i, Worker& worker, ByteSource& source, OutputBuffer& con,
                                   int& readError) {
  general::TranslatorState& st = *worker.st;
  if (oneFileOnAllThreads_) return translateParallel(st, source, parallel_, readError);
  LineReader& reader = worker.reader;
  reader.restart(source);
  general::writeHeader(st);
  general::PassResult result;
  while ((result = fast::translateLines(st, reader)) == general::PassResult::Paused) {
    if (con.buffered().empty()) break;  // cannot happen: the buffer holds more than a line's room
    order_.showNow(i, con);
  }
  readError = reader.errorNumber();
  return result;
}

int Batch::finish(size_t passedOver, bool hadProblems) {
  tellPassedOver(passedOver);
  if (!cl_.quiet) writeBatchSummary(con_, order_.translated(), order_.lines(), order_.errors());
  con_.flush();
  if (conSink_.failed()) return consoleFailed(conSink_.errorNumber(), console_.err);
  if (order_.failed() > 0)
    tell(console_.err,
         std::to_string(order_.failed()) + " of " + std::to_string(files_.size()) + " files not translated");
  const bool reportFailed = reporting_ && !writeTheReport();
  if (order_.failed() > 0 || hadProblems || reportFailed) return kExitFailure;
  return translatedStatus(cl_, order_.errors(), order_.warnings());
}

/// Once for the run: sources of another extension are easily missed, also under /Q, where the
/// line goes to standard error as a warning.
void Batch::tellPassedOver(size_t passedOver) {
  if (passedOver == 0) return;
  const std::string text = passedOverText(cl_, passedOver);
  if (!cl_.quiet) {
    con_.writeLine(text);
    return;
  }
  con_.flush();
  tell(console_.err, "warning", text);
}

/// The porting report of the files translated (those that could not be have no place in it);
/// false, told on the error stream, when it could not be written.
bool Batch::writeTheReport() {
  std::vector<ReportedFile> translated;
  for (ReportedFile& f : reported_)
    if (f.spool != nullptr) translated.push_back(std::move(f));
  const std::string failure = writeReport(reportBaseName(cl_.reportName), translated, words_);
  if (failure.empty()) return true;
  failWith(console_.err, failure);
  return false;
}

/// Tells each refusal, and that nothing was translated.
int refuse(std::ostream& err, const std::vector<std::string>& refusals) {
  for (const std::string& r : refusals) tell(err, r);
  return failWith(err, "nothing translated");
}

}  // namespace

int translateBatch(const CommandLine& cl, ConsoleStreams console, const words::WordList* words) {
  std::error_code ec;
  if (fs::exists(cl.outputDir, ec) && !fs::is_directory(cl.outputDir, ec))
    return failWith(console.err, std::string("-o ").append(cl.outputDir).append(": not a folder"));
  std::vector<std::string> problems;
  size_t passedOver = 0;
  const std::vector<BatchFile> files = collectBatch(cl, problems, &passedOver);
  // Refused before anything is written.
  if (const std::vector<std::string> refusals = refuseCollisions(cl, files); !refusals.empty())
    return refuse(console.err, refusals);
  for (const std::string& p : problems) tell(console.err, p);
  Batch batch(cl, console, words, files, makeOutputFolders(cl, files));
  batch.translateAll();
  return batch.finish(passedOver, !problems.empty());
}

}  // namespace kestravo
