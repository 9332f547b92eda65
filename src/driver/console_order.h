#pragma once

// The console of a batch: each file's text shown in command-line order, whichever thread
// finishes it when, with the counts summed; and the sink that keeps a failure to show it (a
// reader that has gone away) for the exit status without stopping the translation.
//
// Tested by: the batch fixtures on one thread and on several (tests/fixtures/batch_tree and
// batch_tree_one_thread give the same console); tests/stress/stress.cpp.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_stream.h"
#include "io/text_io.h"

namespace kestravo {

/// Shows each file's console text in command-line order, whichever thread finishes it when:
/// the text of a file finished early waits (up to a limit) until every file before it is shown.
class ConsoleOrder {
 public:
  ConsoleOrder(size_t files, OutputBuffer& con, std::ostream& err, bool terminal)
      : pending_(files), con_(con), err_(err), terminal_(terminal) {}

  /// Waits until every file before `file` is shown, then shows what `text` holds and empties it.
  void showNow(size_t file, OutputBuffer& text);

  /// The file is done: its remaining console text, a failure message for the error stream
  /// (empty if none), and its counts.
  void finish(size_t file, OutputBuffer& text, const std::string& failure, std::int64_t lines,
              std::int64_t errors, std::int64_t warnings);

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

  /// Keeps a finished file's text until its turn; false when it must wait for its turn itself.
  bool keepForLater(size_t file, OutputBuffer& text, const std::string& failure);
  void show(std::string_view text, const std::string& failure);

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

}  // namespace kestravo
