#include "driver/parallel_pass.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "findings/finding_record.h"
#include "io/chunking.h"
#include "io/worker_pool.h"

namespace kestravo {

namespace {

static_assert(ChunkSplitter::kSlack >= LineReader::kSlack, "a line reader may look behind a chunk");

/// One chunk on its way: its bytes, where it starts, and what a worker made of it. Aligned,
/// so that two workers filling the buffers of neighbouring slots never write one cache line.
struct alignas(128) Slot {
  Slot(const ParallelSettings& s, size_t consoleRoom, bool reporting)
      // Zeroed: a line reader's look behind a chunk reads defined bytes, and the pages are
      // touched here, before the threads start (10 % faster over a 36 MB input, measured).
      : text(new char[s.chunkCapacity + ChunkSplitter::kSlack]()),
        out(nullptr, s.outputCapacity + general::kLineOutputRoom),
        con(nullptr, s.consoleCapacity + consoleRoom),
        found(reporting ? std::make_unique<OutputBuffer>(nullptr, s.consoleCapacity + kFindingRoom)
                        : nullptr) {}

  std::unique_ptr<char[]> text;
  size_t length = 0;
  std::int64_t firstLine = 0;
  OutputBuffer out;
  OutputBuffer con;
  std::unique_ptr<OutputBuffer> found;  ///< the porting report's records, when asked for
  general::PassResult result = general::PassResult::Done;
  size_t consumed = 0;  ///< bytes translated when the worker paused
  std::int64_t lineCount = 0;
  std::int64_t errCount = 0;
  std::int64_t warningCount = 0;
  std::int64_t statementCount = 0;
  bool opensWithNewLine = false;
  bool cursorKnown = false;
  bool atLineStart = true;
};

/// Loads the counts and console state in which a run of lines starting at `line` begins.
void startAt(general::TranslatorState& st, std::int64_t line) {
  st.lineCount = line;
  st.progressCount = static_cast<int>(line % general::kStarEvery);
}

void translateChunk(general::TranslatorState& st, Slot& slot) {
  slot.out.clear();
  slot.con.clear();
  if (slot.found) slot.found->clear();
  st.outFile = &slot.out;
  st.console = &slot.con;
  st.findings = slot.found.get();
  st.consoleIsTerminal = false;
  startAt(st, slot.firstLine);
  st.errCount = 0;
  st.warningCount = 0;
  st.statementCount = 0;
  st.consoleAtLineStart = true;
  st.consoleStartKnown = false;
  st.consoleOpensWithNewLine = false;
  LineReader reader(slot.text.get(), slot.length);
  slot.result = fast::translateLines(st, reader);
  slot.consumed = reader.position();
  slot.lineCount = st.lineCount;
  slot.errCount = st.errCount;
  slot.warningCount = st.warningCount;
  slot.statementCount = st.statementCount;
  slot.opensWithNewLine = st.consoleOpensWithNewLine;
  slot.cursorKnown = st.consoleStartKnown;
  slot.atLineStart = st.consoleAtLineStart;
}

/// Writes a translated chunk behind the ones before it, and translates what a paused worker
/// left of it.
general::PassResult putInOrder(general::TranslatorState& st, Slot& slot) {
  OutputBuffer& con = *st.console;
  if (slot.result == general::PassResult::Done || slot.result == general::PassResult::Paused) {
    if (slot.opensWithNewLine && !st.consoleAtLineStart) con.write("\r\n");
    con.write(slot.con.buffered());
    st.outFile->write(slot.out.buffered());
    if (slot.found) st.findings->write(slot.found->buffered());
    if (slot.cursorKnown) st.consoleAtLineStart = slot.atLineStart;
    startAt(st, slot.lineCount);
    st.errCount += slot.errCount;
    st.warningCount += slot.warningCount;
    st.statementCount += slot.statementCount;
  } else {
    // A worker's buffer overflowed, which the room kept for every line rules out: translate
    // the chunk again here rather than lose a byte of it.
    startAt(st, slot.firstLine);
    slot.consumed = 0;
    slot.result = general::PassResult::Paused;
  }
  if (slot.result == general::PassResult::Paused) {
    LineReader rest(slot.text.get() + slot.consumed, slot.length - slot.consumed);
    const general::PassResult result = fast::translateLines(st, rest);
    if (result != general::PassResult::Done) return result;
  }
  if (st.consoleIsTerminal) con.flush();
  if (st.outFile->failed()) return general::PassResult::WriteFailed;
  if (con.failed()) return general::PassResult::ConsoleFailed;
  return general::PassResult::Done;
}

/// One large input's run over chunks: the start translated here, then the threads, as many as
/// memory allows, each translating a chunk at a time while this thread puts them in order.
class ChunkedRun {
 public:
  ChunkedRun(general::TranslatorState& st, ChunkSplitter& splitter, std::unique_ptr<Slot> first,
             const ParallelSettings& settings, size_t consoleRoom, int& readError)
      : st_(st), splitter_(splitter), settings_(settings), consoleRoom_(consoleRoom), readError_(readError) {
    slots_.push_back(std::move(first));
  }

  /// The steps: the header, the start of the input (or all of a small one) here, then the rest
  /// on threads, or here too where not one thread fits.
  general::PassResult run() {
    general::writeHeader(st_);
    bool threadsDue = false;
    if (const general::PassResult result = translateHere(true, false, threadsDue);
        result != general::PassResult::Done || !threadsDue)
      return result;
    const std::unique_ptr<WorkerPool> pool = startThreads();
    if (pool == nullptr) {
      slots_.resize(1);
      states_.clear();
      return translateHere(false, true, threadsDue);
    }
    return translateOnThreads(*pool);
  }

 private:
  general::PassResult readFailed() {
    readError_ = splitter_.errorNumber();
    return general::PassResult::ReadFailed;
  }

  general::PassResult endOfInput() { return splitter_.failed() ? readFailed() : general::PassResult::Done; }

  size_t fill(Slot& slot) {
    slot.length = splitter_.next(slot.text.get());
    return slot.length;
  }

  /// Translates chunks here, one by one, until the input ends, or with `untilThreads` until
  /// the threads are worth starting: then `threadsDue` is set and slot 0 holds the next chunk.
  /// `pending`: slot 0 holds a chunk not yet translated.
  general::PassResult translateHere(bool untilThreads, bool pending, bool& threadsDue) {
    Slot& slot = *slots_[0];
    for (size_t done = 0;; pending = false) {
      if (!pending) {
        if (fill(slot) == 0) return endOfInput();
        if (untilThreads && done >= settings_.parallelFrom && !splitter_.atEnd()) {
          threadsDue = true;
          return general::PassResult::Done;
        }
      }
      LineReader reader(slot.text.get(), slot.length);
      const general::PassResult result = fast::translateLines(st_, reader);
      if (result != general::PassResult::Done) return result;
      done += slot.length;
      if (splitter_.atEnd()) return endOfInput();
    }
  }

  /// As many threads as memory allows: each needs a state and a slot, and the writer a slot
  /// beside slot 0. Null when not even one fits; with 0 workers asked, a pool without threads
  /// (one state, two slots) that does each chunk as it is submitted.
  std::unique_ptr<WorkerPool> startThreads() {
    const int workers = std::clamp(settings_.workers, 0, ParallelSettings::kMostWorkers);
    const bool reporting = st_.findings != nullptr;
    int made = 0;  // states, each with a slot of its own
    try {
      slots_.reserve(static_cast<size_t>(workers) + 2);
      states_.reserve(static_cast<size_t>(std::max(workers, 1)));
      if (workers > 0) slots_.push_back(std::make_unique<Slot>(settings_, consoleRoom_, reporting));
      made = makeWorkersWhileMemoryLasts(std::max(workers, 1), [&] {
        auto state = std::make_unique<general::TranslatorState>(st_);
        slots_.push_back(std::make_unique<Slot>(settings_, consoleRoom_, reporting));
        states_.push_back(std::move(state));
      });
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    if (made == 0) return nullptr;
    const int threads = workers == 0 ? 0 : made;  // slots_: threads + 2 of them either way
    try {
      return std::make_unique<WorkerPool>(threads, slots_.size(), [this](size_t job, int worker) {
        translateChunk(*states_[static_cast<size_t>(worker)], *slots_[job]);
      });
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  /// The rest of the input on the threads: the slots go round, each filled and submitted
  /// while free, and put in order as the one at the head is done.
  general::PassResult translateOnThreads(WorkerPool& pool) {
    const size_t slotCount = slots_.size();
    std::int64_t nextLine = st_.lineCount;
    const auto submit = [&](size_t k) {
      Slot& slot = *slots_[k];
      slot.firstLine = nextLine;
      nextLine += static_cast<std::int64_t>(countLineEnds(slot.text.get(), slot.length));
      pool.submit(k);
    };
    submit(0);
    size_t head = 0;
    size_t inFlight = 1;
    for (;;) {
      while (inFlight < slotCount && !splitter_.atEnd()) {
        const size_t k = (head + inFlight) % slotCount;
        if (fill(*slots_[k]) == 0) break;
        submit(k);
        ++inFlight;
      }
      if (inFlight == 0) break;
      pool.waitDone(head);
      const general::PassResult result = putInOrder(st_, *slots_[head]);
      if (result != general::PassResult::Done) return result;
      head = (head + 1) % slotCount;
      --inFlight;
    }
    return endOfInput();
  }

  general::TranslatorState& st_;
  ChunkSplitter& splitter_;
  const ParallelSettings& settings_;
  const size_t consoleRoom_;
  int& readError_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<std::unique_ptr<general::TranslatorState>> states_;
};

}  // namespace

general::PassResult translateParallel(general::TranslatorState& st, ByteSource& in,
                                      const ParallelSettings& settings, int& readError) {
  const size_t consoleRoom = general::kLineOutputRoom + st.inputName.size();
  std::unique_ptr<ChunkSplitter> splitter;
  std::unique_ptr<Slot> first;
  try {
    splitter = std::make_unique<ChunkSplitter>(in, settings.chunkTarget, settings.chunkCapacity,
                                               general::kReadLimit);
    first = std::make_unique<Slot>(settings, consoleRoom, st.findings != nullptr);
  } catch (const std::bad_alloc&) {
    // Not even one chunk fits: the plain pass needs less.
    splitter.reset();
    LineReader reader(in);
    const general::PassResult result = fast::translateFile(st, reader);
    readError = reader.errorNumber();
    return result;
  }
  ChunkedRun run(st, *splitter, std::move(first), settings, consoleRoom, readError);
  return run.run();
}

}  // namespace kestravo
