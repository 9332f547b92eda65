#include "driver/batch.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include <sys/stat.h>

#include "driver/included_files.h"
#include "driver/parallel_pass.h"
#include "fast/fast_core.h"
#include "report/report.h"
#include "io/byte_stream.h"
#include "io/output_file.h"
#include "io/text_io.h"
#include "io/worker_pool.h"

namespace kestravo {

namespace {

namespace fs = std::filesystem;

/// More threads than this only cost memory: each holds a statement state and its buffers.
constexpr int kMostBatchWorkers = 64;
/// Console text of finished files that may wait for its turn; a file with more waits itself.
constexpr size_t kPendingConsoleLimit = 1 << 20;
/// Memory that the files of a batch need besides the workers: streams, names, messages.
constexpr size_t kFilesRoom = 256 * 1024;
/// Console text of one file held before it must wait for its turn to be shown.
constexpr size_t kFileConsoleCapacity = 64 * 1024;

/// An extension in small letters, so that .ASM and .asm compare equal.
std::string lowerCased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool isSource(const fs::path& path, const std::vector<std::string>& extensions) {
  const std::string ext = lowerCased(path.extension().string());
  return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) { return e == ext; });
}

std::string normalPath(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

/// What tells two names of one file apart from two files: device and file number.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

std::optional<FileIdentity> identityOf(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
#ifdef _WIN32
  // No file numbers here: the full path stands for the file.
  std::error_code ec;
  const fs::path canonical = fs::canonical(name, ec);
  return FileIdentity{0, std::hash<std::string>{}(ec ? name : canonical.string())};
#else
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
#endif
}

fs::path outputFor(const CommandLine& cl, const fs::path& below, const fs::path& input) {
  fs::path name = cl.keepSourceExtension ? input.filename() : input.filename().stem();
  name += cl.outputExtension;
  return fs::path(cl.outputDir) / below / name;
}

/// Shows each file's console text in command-line order, whichever thread finishes it when:
/// the text of a file finished early waits (up to a limit) until every file before it is shown.
class ConsoleOrder {
 public:
  ConsoleOrder(size_t files, OutputBuffer& con, std::ostream& err, bool terminal)
      : pending_(files), con_(con), err_(err), terminal_(terminal) {}

  /// Waits until every file before `file` is shown, then shows what `text` holds and empties it.
  void showNow(size_t file, OutputBuffer& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    turnChanged_.wait(lock, [&] { return turn_ == file; });
    show(text.buffered(), {});
    text.clear();
  }

  /// The file is done: its remaining console text, a failure message for the error stream
  /// (empty if none), and its counts.
  void finish(size_t file, OutputBuffer& text, const std::string& failure, std::int64_t lines, std::int64_t errors,
              std::int64_t warnings) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (failure.empty()) {
      ++translated_;
      lines_ += lines;
      errors_ += errors;
      warnings_ += warnings;
    } else {
      ++failed_;
    }
    const std::string_view shown = text.buffered();
    if (turn_ != file && pendingBytes_ + shown.size() + failure.size() <= kPendingConsoleLimit) {
      try {
        pending_[file] = {true, std::string(shown), failure};
        pendingBytes_ += shown.size() + failure.size();
        text.clear();
        return;
      } catch (const std::bad_alloc&) {
        pending_[file] = Pending{};  // no room to keep it: wait for the turn instead
      }
    }
    turnChanged_.wait(lock, [&] { return turn_ == file; });
    show(shown, failure);
    text.clear();
    for (++turn_; turn_ < pending_.size() && pending_[turn_].ready; ++turn_) {
      Pending& next = pending_[turn_];
      show(next.text, next.failure);
      pendingBytes_ -= next.text.size() + next.failure.size();
      next = Pending{};
    }
    lock.unlock();
    turnChanged_.notify_all();
  }

  std::int64_t translated() const { return translated_; }
  std::int64_t failed() const { return failed_; }
  std::int64_t lines() const { return lines_; }
  std::int64_t errors() const { return errors_; }
  std::int64_t warnings() const { return warnings_; }

 private:
  struct Pending {
    bool ready = false;
    std::string text;
    std::string failure;
  };

  void show(std::string_view text, const std::string& failure) {
    con_.write(text);
    if (!failure.empty()) {
      con_.flush();
      err_ << "kestravo: " << failure << kMessageEnd;
      err_.flush();
    }
    if (terminal_) con_.flush();
  }

  std::mutex mutex_;
  std::condition_variable turnChanged_;
  std::vector<Pending> pending_;
  size_t pendingBytes_ = 0;
  size_t turn_ = 0;
  OutputBuffer& con_;
  std::ostream& err_;
  bool terminal_;
  std::int64_t translated_ = 0;
  std::int64_t failed_ = 0;
  std::int64_t lines_ = 0;
  std::int64_t errors_ = 0;
  std::int64_t warnings_ = 0;
};

/// The console of a batch: a failure to show it (a reader that has gone away) is remembered
/// for the exit status, but never stops the translation of the files.
class ConsoleSink : public ByteSink {
 public:
  explicit ConsoleSink(std::ostream& out) : out_(out) {}
  bool write(const char* data, size_t size) override {
    if (errorNumber_ == 0 && !out_.write(data, size)) errorNumber_ = out_.errorNumber();
    return true;
  }
  bool flush() override {
    if (errorNumber_ == 0 && !out_.flush()) errorNumber_ = out_.errorNumber();
    return true;
  }
  bool failed() const { return errorNumber_ != 0; }

 private:
  StreamSink out_;
};

/// What a thread keeps from one file to the next.
struct Worker {
  Worker(const general::TranslatorState& config, size_t consoleCapacity, bool reporting, const RunFiles& files)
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
  LineReader reader;  ///< its block buffer serves every file of the thread
  OutputBuffer out;   ///< likewise
  std::unique_ptr<FindingSpool> spool;  ///< the porting report's findings of its files
};

/// Translates one file of the batch into its output, its console text going to con; the
/// failure message, or empty.
std::string translateOne(const BatchFile& file, size_t index, Worker& worker, OutputBuffer& con, ConsoleOrder& order,
                         const ParallelSettings* parallel, bool quiet, bool heading, std::int64_t& lines,
                         std::int64_t& errors, std::int64_t& warnings, ReportedFile& reported) {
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
  OutputBuffer* outBuffer = &worker.out;
  outBuffer->attach(&sink);
  st.outFile = outBuffer;
  st.console = &con;
  st.inputName = file.input;
  if (st.words != nullptr) {
    worker.includes.setIncluder(file.input, file.output);
    st.includes = &worker.includes;
  }
  // Under /Q nothing names the file of a report but /L's line: its first report is headed by it.
  const std::string headingText = heading ? file.input + ":" : std::string();
  st.reportHeading = headingText;
  struct ForgetHeading {
    general::TranslatorState& st;
    ~ForgetHeading() { st.reportHeading = {}; }
  } forgetHeading{st};
  st.lineCount = 0;
  st.errCount = 0;
  st.warningCount = 0;
  st.statementCount = 0;
  st.findings = worker.spool && !worker.spool->failed() ? &worker.spool->buffer() : nullptr;
  const std::uint64_t findingsBegin = worker.spool ? worker.spool->mark() : 0;
  st.progressCount = 0;
  st.consoleAtLineStart = true;
  st.consoleStartKnown = true;
  general::PassResult result;
  int readError = 0;
  if (parallel != nullptr) {
    result = translateParallel(st, source, *parallel, readError);
  } else {
    LineReader& reader = worker.reader;
    reader.restart(source);
    general::writeHeader(st);
    while ((result = fast::translateLines(st, reader)) == general::PassResult::Paused) {
      if (con.buffered().empty()) break;  // cannot happen: the buffer holds more than a line's room
      order.showNow(index, con);
    }
    readError = reader.errorNumber();
  }
  if (result == general::PassResult::ReadFailed)
    return "cannot read " + file.input + ": " + reasonText(readError);
  if (result != general::PassResult::Done || !outBuffer->flush())
    return "cannot write " + file.output + ": " + reasonText(outBuffer->errorNumber());
  outBuffer->attach(nullptr);
  if (!out.commit()) return "cannot write " + file.output + ": " + reasonText(out.errorNumber());
  lines = st.lineCount;
  errors = st.errCount;
  warnings = st.warningCount;
  if (worker.spool)
    reported = ReportedFile{file.input, lines, st.statementCount, errors, worker.spool.get(), findingsBegin,
                            worker.spool->mark()};
  if (quiet) return {};
  con.write("Source lines / errors: ");
  con.writeNumber(lines);
  con.write(" / ");
  con.writeNumber(errors);
  con.write("\r\n");
  return {};
}

/// The extensions of sources: ".asm or .inp", with those of --source-ext.
std::string sourceExtensionsText(const CommandLine& cl) {
  std::vector<std::string> all = {".asm", ".inp"};
  all.insert(all.end(), cl.sourceExtensions.begin(), cl.sourceExtensions.end());
  std::string text;
  for (size_t k = 0; k < all.size(); ++k) {
    if (k > 0) text += k + 1 == all.size() ? " or " : ", ";
    text += all[k];
  }
  return text;
}

}  // namespace

std::vector<BatchFile> collectBatch(const CommandLine& cl, std::vector<std::string>& problems, size_t* passedOver) {
  std::vector<std::string> extensions = {".asm", ".inp"};
  for (const std::string& e : cl.sourceExtensions) extensions.push_back(lowerCased(e));
  std::vector<BatchFile> files;
  std::error_code ec;
  for (const std::string& input : cl.inputs) {
    if (input == "-") {
      problems.push_back("standard input (-) cannot be an input of -o: name the files");
      continue;
    }
    if (!fs::is_directory(input, ec)) {
      files.push_back({input, outputFor(cl, {}, input).string()});
      continue;
    }
    // A folder: every source below it, in name order, keeping its path below the folder. The
    // output folder is not searched when it lies inside.
    std::vector<std::pair<std::string, fs::path>> found;
    fs::recursive_directory_iterator walk(input, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
      const fs::directory_entry& entry = *walk;
      std::error_code ignored;
      if (entry.is_directory(ignored)) {
        if (fs::equivalent(entry.path(), cl.outputDir, ignored)) walk.disable_recursion_pending();
        continue;
      }
      if (!entry.is_regular_file(ignored)) continue;
      if (isSource(entry.path(), extensions))
        found.emplace_back(entry.path().lexically_relative(input).generic_string(), entry.path());
      else if (passedOver != nullptr)
        ++*passedOver;
    }
    if (ec) {
      problems.push_back("cannot search " + input + ": " + reasonText(ec.value()));
      ec.clear();
      continue;
    }
    if (found.empty()) {
      problems.push_back(input + ": no sources in this folder");
      continue;
    }
    std::sort(found.begin(), found.end());
    for (const auto& [relative, path] : found)
      files.push_back({path.string(), outputFor(cl, fs::path(relative).parent_path(), path).string()});
  }
  return files;
}

int translateBatch(const CommandLine& cl, ConsoleStreams console, const words::WordList* words) {
  std::error_code ec;
  if (fs::exists(cl.outputDir, ec) && !fs::is_directory(cl.outputDir, ec)) {
    console.err << "kestravo: -o " << cl.outputDir << ": not a folder" << kMessageEnd;
    return kExitFailure;
  }
  std::vector<std::string> problems;
  size_t passedOver = 0;
  const std::vector<BatchFile> files = collectBatch(cl, problems, &passedOver);

  // Refused before anything is written: two inputs for one output, an output that is an input
  // (by its name, or as the same file under another name: a link).
  std::vector<std::string> refusals;
  std::map<std::string, const BatchFile*> byOutput;
  std::set<std::string> inputNames;
  std::set<FileIdentity> inputFiles;
  for (const BatchFile& f : files) {
    inputNames.insert(normalPath(f.input));
    if (const auto id = identityOf(f.input)) inputFiles.insert(*id);
  }
  for (const BatchFile& f : files) {
    const std::string output = normalPath(f.output);
    const auto [at, isNew] = byOutput.emplace(output, &f);
    if (!isNew) {
      std::string refusal = at->second->input + " and " + f.input + " would both be written to " + f.output;
      const fs::path first = fs::path(at->second->input).filename();
      const fs::path second = fs::path(f.input).filename();
      // Sources that differ in their extension alone can keep it in their output names.
      if (!cl.keepSourceExtension && first != second)
        refusal += " (--keep-ext writes " + first.string() + cl.outputExtension + " and " + second.string() +
                   cl.outputExtension + ")";
      refusals.push_back(refusal);
    }
    const auto id = identityOf(f.output);
    if (inputNames.count(output) != 0 || (id && inputFiles.count(*id) != 0))
      refusals.push_back(f.output + " would replace an input");
  }
  if (!refusals.empty()) {
    for (const std::string& r : refusals) console.err << "kestravo: " << r << kMessageEnd;
    console.err << "kestravo: nothing translated" << kMessageEnd;
    return kExitFailure;
  }
  for (const std::string& p : problems) console.err << "kestravo: " << p << kMessageEnd;
  console.err.flush();
  if (!files.empty()) fs::create_directories(cl.outputDir, ec);
  std::vector<std::string> folderFailures(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path folder = fs::path(files[i].output).parent_path();
    std::error_code failed;
    if (!folder.empty() && !fs::is_directory(folder, failed)) fs::create_directories(folder, failed);
    if (failed) folderFailures[i] = "cannot create folder " + folder.string() + ": " + reasonText(failed.value());
  }

  // The files a word list's file rule may name: the run's sources.
  RunFiles runFiles;
  if (words != nullptr) {
    for (const BatchFile& f : files) runFiles.add(f.input, f.output);
    runFiles.finish();
  }

  ConsoleSink conSink(console.out);
  OutputBuffer con(&conSink);
  ConsoleOrder order(files.size(), con, console.err, console.isTerminal);
  general::TranslatorState config;
  config.setDataSizes(!cl.noDataSizes);
  config.echoSource = cl.echoSource;
  config.locatedReports = cl.locatedReports;
  config.warnings = cl.warnings;
  config.outputExtension = cl.outputExtension;  // a word list's file rule names translations so
  config.keepSourceExtension = cl.keepSourceExtension;
  config.progressStars = false;
  config.consoleIsTerminal = false;
  config.words = words;
  config.headerLines = !cl.noHeader;
  size_t longestName = 0;
  for (const BatchFile& f : files) longestName = std::max(longestName, f.input.size() + f.output.size());
  const size_t consoleCapacity = kFileConsoleCapacity + general::kLineOutputRoom + longestName + 16;

  const int workers = static_cast<int>(std::min<size_t>(
      static_cast<size_t>(std::min(workerCount(cl.jobs), kMostBatchWorkers)), std::max<size_t>(files.size(), 1)));
  std::vector<std::unique_ptr<Worker>> pool;
  // A batch of one file uses the threads on that file's chunks, its console shown directly.
  ParallelSettings parallel;
  parallel.workers = workerCount(cl.jobs);
  const bool oneFileOnAllThreads = files.size() == 1 && parallel.workers > 1;

  // The porting report: each translated file, in command-line order, whichever thread did it.
  const bool reporting = !cl.reportName.empty();
  std::vector<ReportedFile> reported(reporting ? files.size() : 0);
  ReportedFile unused;
  const auto job = [&](size_t i, int w) {
    Worker& worker = *pool[static_cast<size_t>(w)];
    std::int64_t lines = 0;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    // The one file of a batch on all threads shows its console text at once.
    OutputBuffer& fileConsole = oneFileOnAllThreads ? con : worker.console;
    if (!cl.quiet) {
      fileConsole.write(files[i].input);
      fileConsole.write(" -> ");
      fileConsole.writeLine(files[i].output);
    }
    std::string failure;
    try {
      failure = folderFailures[i];
      if (failure.empty())
        failure = translateOne(files[i], i, worker, fileConsole, order, oneFileOnAllThreads ? &parallel : nullptr,
                               cl.quiet, cl.quiet && files.size() > 1, lines, errors, warnings,
                               reporting ? reported[i] : unused);
    } catch (const std::bad_alloc&) {
      // The file's temporary is gone; the other files go on.
      try {
        failure = "cannot translate " + files[i].input + ": out of memory";
      } catch (const std::bad_alloc&) {
        failure = "out of memory";  // short enough to need no allocation
      }
    }
    order.finish(i, worker.console, failure, lines, errors, warnings);
  };
  // As many threads as memory allows, and at least one. First a worker for each, as long as
  // they fit; then room for what the files need besides (streams, names, messages) is held
  // while the threads start, so that their stacks cannot take it, or one worker fewer leaves
  // it. A thread that cannot be started leaves its worker unused.
  try {
    pool.reserve(static_cast<size_t>(workers));
    while (pool.size() < static_cast<size_t>(workers))
      pool.push_back(std::make_unique<Worker>(config, consoleCapacity, reporting, runFiles));
  } catch (const std::bad_alloc&) {
    if (pool.empty()) throw;
  }
  std::unique_ptr<WorkerPool> threads;
  if (pool.size() > 1 && !oneFileOnAllThreads) {
    void* filesRoom = nullptr;
    try {
      filesRoom = ::operator new(kFilesRoom);
    } catch (const std::bad_alloc&) {
      pool.pop_back();
    }
    try {
      if (pool.size() > 1) threads = std::make_unique<WorkerPool>(static_cast<int>(pool.size()), files.size(), job);
    } catch (const std::bad_alloc&) {
      // No room for the pool: the files are translated here, one after the other.
    }
    ::operator delete(filesRoom);
  }
  if (threads == nullptr) {
    for (size_t i = 0; i < files.size(); ++i) job(i, 0);
  } else {
    for (size_t i = 0; i < files.size(); ++i) threads->submit(i);
    for (size_t i = 0; i < files.size(); ++i) threads->waitDone(i);
  }

  if (passedOver > 0) {
    // Once for the run: sources of another extension are easily missed, also under /Q, where
    // the line goes to standard error as a warning.
    const std::string passedOverText =
        std::to_string(passedOver) +
        (passedOver == 1 ? " file of the folders searched was passed over: its extension is not "
                         : " files of the folders searched were passed over: their extension is not ") +
        sourceExtensionsText(cl) + " (--source-ext EXT takes files ending in EXT as sources too)";
    if (!cl.quiet) {
      con.writeLine(passedOverText);
    } else {
      con.flush();
      console.err << "kestravo: warning: " << passedOverText << kMessageEnd;
      console.err.flush();
    }
  }
  if (!cl.quiet) {
    con.write("Files / source lines / errors: ");
    con.writeNumber(order.translated());
    con.write(" / ");
    con.writeNumber(order.lines());
    con.write(" / ");
    con.writeNumber(order.errors());
    con.write("\r\n");
  }
  con.flush();
  if (conSink.failed()) return consoleFailed(conSink.errorNumber(), console.err);
  if (order.failed() > 0) {
    console.err << "kestravo: " << order.failed() << " of " << files.size() << " files not translated" << kMessageEnd;
    console.err.flush();
  }
  bool reportFailed = false;
  if (reporting) {
    // Files that could not be translated have no place in it.
    std::vector<ReportedFile> translated;
    for (ReportedFile& f : reported)
      if (f.spool != nullptr) translated.push_back(std::move(f));
    const std::string failure = writeReport(reportBaseName(cl.reportName), translated, words);
    if (!failure.empty()) {
      console.err << "kestravo: " << failure << kMessageEnd;
      console.err.flush();
      reportFailed = true;
    }
  }
  if (order.failed() > 0 || !problems.empty() || reportFailed) return kExitFailure;
  return failsTheBuild(cl, order.errors(), order.warnings()) ? kExitStatementErrors : kExitOk;
}

}  // namespace kestravo
