#pragma once

#include <cstddef>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "io/move_bytes.h"

namespace kestravo {

/// Ctrl-Z: ends the input wherever it stands.
constexpr char kCtrlZ = 26;

/// Reads text lines from a stream through one large block buffer.
/// A line ends at CR, CR LF or a bare LF; Ctrl-Z (26) or the physical end ends the input.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  /// True when no further line can be read (end, Ctrl-Z or a read failure).
  bool atEnd() {
    if (begin_ < end_ && buf_[begin_] != kCtrlZ && !ctrlZ_ && !failed_) return false;  // a line waits
    return atEndOfBlock();
  }

  /// Bytes behind `capacity` that readLine may overwrite in `dest`: it copies in blocks.
  static constexpr int kSlack = 32;

  /// Reads the next line; keeps its first `capacity` bytes in `dest` and skips the rest.
  /// `dest` must have room for capacity + kSlack bytes. Returns the number of bytes kept.
  int readLine(char* dest, int capacity);

  /// True once the stream has reported a failure other than its end.
  bool failed() const { return failed_; }
  /// The system's error number of that failure, 0 if none was given.
  int errorNumber() const { return errorNumber_; }

 private:
  // Out of line, so that the per-line path stays small.
  [[gnu::noinline]] bool refill();
  bool atEndOfBlock();

  static constexpr size_t kBlock = 1 << 16;
  std::istream& in_;
  // The block, and kSlack bytes behind it that a block-wise scan may read but never uses.
  char buf_[kBlock + kSlack] = {};
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool ctrlZ_ = false;
  bool failed_ = false;
  int errorNumber_ = 0;
};

/// Collects output in one large buffer and hands it to a stream in big blocks.
/// After the first failed write every further write is ignored and failed() stays true.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::ostream& out) : out_(out) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void write(std::string_view text) {
    if (text.empty()) return;  // an empty view may carry a null pointer
    if (text.size() > kBlock - used_) {
      writeSlow(text);
      return;
    }
    moveBytes(buf_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void put(char c) {
    if (used_ == kBlock) flushBuffer();
    buf_[used_++] = c;
  }
  /// Writes text followed by CR LF.
  void writeLine(std::string_view text) {
    if (text.size() + 2 > kBlock - used_) {
      write(text);
      write("\r\n");
      return;
    }
    moveBytes(buf_ + used_, text.data(), text.size());
    used_ += text.size();
    buf_[used_++] = '\r';
    buf_[used_++] = '\n';
  }
  /// Writes a whole number in decimal, in its shortest form.
  void writeNumber(long long value);
  /// Hands everything buffered to the stream and flushes it; false on failure.
  bool flush();
  bool failed() const { return failed_; }
  /// The system's error number of the first failure, 0 if none was given.
  int errorNumber() const { return errorNumber_; }

 private:
  void fail();
  void writeSlow(std::string_view text);
  void flushBuffer();

  static constexpr size_t kBlock = 1 << 16;
  std::ostream& out_;
  char buf_[kBlock];
  size_t used_ = 0;
  bool failed_ = false;
  int errorNumber_ = 0;
};

}  // namespace kestravo
