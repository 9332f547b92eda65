#pragma once

// An output file that replaces an earlier one only when complete: written to a temporary
// beside it, put in place by a rename on commit, removed when the run fails or is interrupted.
//
// Tested by: tests/e2e/hostile_test.cpp (failing writes, links), interrupt_test.cpp.

#include <cstdio>
#include <string>

namespace kestravo {

/// An output file that replaces an earlier one only once it is complete: the bytes go to a
/// temporary file beside it, renamed over the name at the end. A name that denotes a special
/// file (a device, a FIFO, a terminal) is written directly, as it cannot be replaced. A link
/// is followed, so that the file it points to is replaced and the link stays. Every open
/// temporary is known to the process, so that an interruption can remove it.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Removes a temporary that was not committed.
  ~OutputFile() { discard(); }

  /// Opens name for writing; false with errorNumber() set when it cannot be created.
  bool open(const std::string& name);
  /// The open file; written without stdio buffering (the writer buffers).
  std::FILE* file() const { return file_; }
  /// Closes the file and puts it in place of the name; false with errorNumber() on failure,
  /// and then the temporary is gone and an earlier file of that name is as it was.
  bool commit();
  /// Closes the file and removes the temporary; an earlier file of that name stays as it was.
  void discard();
  /// The temporary being written, empty when the file is written directly.
  const std::string& temporaryName() const { return temporary_; }
  int errorNumber() const { return errorNumber_; }

 private:
  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temporary_;
  int errorNumber_ = 0;
};

/// Removes the temporary of every OutputFile of this process that is not yet committed, and
/// keeps any from being created, committed or discarded from then on: for a run that ends
/// at once because it was interrupted. Outputs committed before stay complete.
void removeTemporariesAndHold();

}  // namespace kestravo
