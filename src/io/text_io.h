#pragma once

// Lines in, text out: the line reader over large blocks (CR LF, LF, CR; Ctrl-Z ends the
// input; a line longer than the limit is cut), and the output buffer that writes to a sink in
// large blocks, with room kept for a whole line's output.
//
// Tested by: text_io_test.cpp.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/byte_stream.h"
#include "io/move_bytes.h"

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo {

/// Ctrl-Z: ends the input wherever it stands.
constexpr char kCtrlZ = 26;

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
namespace detail {
/// One bit for each of 16 bytes that ends a line: CR, LF or Ctrl-Z.
inline unsigned lineEnds(__m128i bytes) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCtrlZ)))));
}
}  // namespace detail
#endif

/// Reads text lines from a byte source through one large block buffer, or straight from
/// bytes in memory. A line ends at CR, CR LF or a bare LF; Ctrl-Z (26) or the physical end
/// ends the input.
class LineReader {
 public:
  explicit LineReader(ByteSource& in) : in_(&in), block_(new char[kBlock + kSlack]()), buf_(block_.get()) {}
  /// Reads the size bytes at data, which must have kSlack readable bytes behind them.
  LineReader(const char* data, size_t size) : buf_(data), end_(size), eof_(true) {}
  /// Starts over on another source, keeping the block buffer (a reader of a source only).
  void restart(ByteSource& in) {
    in_ = &in;
    begin_ = end_ = 0;
    eof_ = ctrlZ_ = failed_ = false;
    errorNumber_ = 0;
  }

  /// True when no further line can be read (end, Ctrl-Z or a read failure).
  bool atEnd() {
    if (begin_ < end_ && buf_[begin_] != kCtrlZ && !ctrlZ_ && !failed_) return false;  // a line waits
    return atEndOfBlock();
  }

  /// Bytes behind `capacity` that readLine may overwrite in `dest`: it copies in blocks.
  static constexpr int kSlack = 32;

  /// Reads the next line; keeps its first `capacity` bytes in `dest` and skips the rest.
  /// `dest` must have room for capacity + kSlack bytes. Returns the number of bytes kept.
  int readLine(char* dest, int capacity) {
    if (capacity >= kShortLine) {
      int length;
      if (shortLine(dest, length) != nullptr) return length;
    }
    return readLineFromBlocks(dest, capacity);
  }

  /// The bytes of the block not taken yet, from the next line on, with kSlack readable bytes
  /// behind them: empty when the block is used up (atEnd reads the next one). A reader that
  /// takes lines from them hands their bytes back with skip.
  std::string_view untaken() const { return {buf_ + begin_, end_ - begin_}; }
  /// Takes n bytes of the untaken ones: whole lines, with their ends.
  void skip(size_t n) { begin_ += n; }

  /// Bytes taken so far: where the next line starts, for a reader of bytes in memory.
  size_t position() const { return begin_; }
  /// True once the source has reported a failure other than its end.
  bool failed() const { return failed_; }
  /// The system's error number of that failure, 0 if none was given.
  int errorNumber() const { return errorNumber_; }

 private:
  /// readLine for every line: one that runs on into the next block, one longer than 64 bytes,
  /// or one that Ctrl-Z ends.
  int readLineFromBlocks(char* dest, int capacity);
  // Out of line, so that the per-line path stays small.
  [[gnu::noinline]] bool refill();

  static constexpr int kShortLine = 64;
  /// A line that ends within kShortLine bytes inside the block, found and copied to dest 32
  /// bytes at a time, without a call. A line end of CR is then followed by a byte of the
  /// block, so that a CR LF pair is seen whole. nullptr: no such line.
  const char* shortLine(char* dest, int& length) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
    if (end_ - begin_ > kShortLine) {
      const char* p = buf_ + begin_;
      for (int off = 0; off < kShortLine; off += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + off), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + off + 16), high);
        const unsigned ends = detail::lineEnds(low) | detail::lineEnds(high) << 16;
        if (ends == 0) continue;
        const int run = off + __builtin_ctz(ends);
        const char end = p[run];
        if (end == kCtrlZ) break;
        begin_ += static_cast<size_t>(run) + 1 + (end == '\r' && p[run + 1] == '\n');
        length = run;
        return p;
      }
    }
#else
    (void)dest;
    (void)length;
#endif
    return nullptr;
  }
  bool atEndOfBlock();

  static constexpr size_t kBlock = 1 << 16;
  ByteSource* in_ = nullptr;
  // The block, and kSlack bytes behind it that a block-wise scan may read but never uses.
  std::unique_ptr<char[]> block_;
  const char* buf_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool ctrlZ_ = false;
  bool failed_ = false;
  int errorNumber_ = 0;
};

/// Collects output in one large buffer and hands it to a sink in big blocks. Without a sink
/// the buffer is all there is: a writer must keep within its room, and a write that does not
/// fit fails. After the first failed write every further write is ignored and failed() stays true.
class OutputBuffer {
 public:
  static constexpr size_t kDefaultCapacity = 1 << 17;
  /// The room a writer may ask for at once (reserve): no translated line writes more. Every
  /// buffer holds at least this much, so that a buffer with a sink can always make it.
  static constexpr size_t kLineRoom = 32 * 1024;
  /// A capacity below kLineRoom is raised to it.
  explicit OutputBuffer(ByteSink* out, size_t capacity = kDefaultCapacity)
      : out_(out), capacity_(capacity > kLineRoom ? capacity : kLineRoom), buf_(new char[capacity_]) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void write(std::string_view text) {
    if (text.empty()) return;  // an empty view may carry a null pointer
    if (text.size() > capacity_ - used_) {
      writeSlow(text);
      return;
    }
    moveBytes(buf_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void put(char c) {
    if (used_ == capacity_) {
      flushBuffer();
      if (used_ == capacity_) return;  // no sink: the byte does not fit
    }
    buf_[used_++] = c;
  }
  /// Writes text followed by CR LF.
  void writeLine(std::string_view text) {
    if (text.size() + 2 > capacity_ - used_) {
      write(text);
      write("\r\n");
      return;
    }
    moveBytes(buf_.get() + used_, text.data(), text.size());
    used_ += text.size();
    buf_[used_++] = '\r';
    buf_[used_++] = '\n';
  }
  /// Writes a whole number in decimal, in its shortest form.
  void writeNumber(long long value);
  /// Hands everything buffered to the sink and flushes it; false on failure. Without a sink
  /// it keeps the bytes and only tells whether a write has failed.
  bool flush();
  /// Makes sure that `room` more bytes fit: hands the buffer to the sink if they do not (with
  /// a sink, room larger than the capacity goes to the sink in pieces). False when they do
  /// not fit and there is no sink to hand them to.
  bool reserve(size_t room) {
    if (capacity_ - used_ >= room) return true;
    return drain();
  }
  /// The bytes that fit behind the buffered ones before the buffer must be handed on.
  size_t room() const { return capacity_ - used_; }
  /// Where the next byte goes. A writer that has reserved room may fill bytes from here and
  /// then hand the new end to setTail; until then they are not part of the output.
  char* tail() { return buf_.get() + used_; }
  /// Takes the bytes up to end (filled from tail(), within the reserved room) into the output.
  void setTail(const char* end) { used_ = static_cast<size_t>(end - buf_.get()); }
  /// The bytes buffered and not yet handed on.
  std::string_view buffered() const { return {buf_.get(), used_}; }
  /// Starts over on another sink, keeping the buffer; whatever was buffered is forgotten.
  void attach(ByteSink* out) {
    out_ = out;
    clear();
  }
  /// Forgets the bytes buffered (a buffer without a sink is reused that way) and any failure.
  void clear() {
    used_ = 0;
    failed_ = false;
    errorNumber_ = 0;
  }
  bool failed() const { return failed_; }
  /// The system's error number of the first failure, 0 if none was given.
  int errorNumber() const { return errorNumber_; }

 private:
  void fail(int errorNumber);
  void writeSlow(std::string_view text);
  void flushBuffer();
  bool drain();

  ByteSink* out_;
  size_t capacity_;
  std::unique_ptr<char[]> buf_;
  size_t used_ = 0;
  bool failed_ = false;
  int errorNumber_ = 0;
};

}  // namespace kestravo
