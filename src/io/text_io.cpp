#include "io/text_io.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo {

namespace {

/// Finds the first CR, LF or Ctrl-Z among the avail bytes at p and returns its offset, or
/// avail when there is none. Copies the bytes in front of it to dest, room bytes at most; may
/// write up to LineReader::kSlack bytes more, and read as many behind the avail bytes.
size_t scanLine(const char* p, size_t avail, char* dest, size_t room) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  // Thirty-two bytes at a time, as two halves of sixteen compared with the three end bytes at
  // once: nearly every source line ends within the first 32, so the loop seldom turns and its
  // branch does not depend on the length of the line.
  for (size_t off = 0;; off += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + off + 16));
    if (off < room) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + off), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + off + 16), high);
    }
    unsigned mask = detail::lineEnds(low) | detail::lineEnds(high) << 16;
    if (avail - off < 32) mask |= 1u << (avail - off);  // the end of the data ends the run too
    if (mask != 0) return off + static_cast<size_t>(__builtin_ctz(mask));
  }
#else
  size_t run = 0;
  while (run < avail && p[run] != '\r' && p[run] != '\n' && p[run] != kCtrlZ) ++run;
  std::memcpy(dest, p, run < room ? run : room);
  return run;
#endif
}

}  // namespace

bool LineReader::refill() {
  if (eof_ || failed_) return false;
  begin_ = 0;
  end_ = 0;
  const long n = in_->read(block_.get(), kBlock);
  if (n < 0) {
    failed_ = true;
    errorNumber_ = in_->errorNumber();
    return false;
  }
  // Only a read of nothing is the end: a pipe or a terminal may hand over less than asked.
  end_ = static_cast<size_t>(n);
  if (end_ == 0) eof_ = true;
  return end_ > 0;
}

bool LineReader::atEndOfBlock() {
  if (ctrlZ_ || failed_) return true;
  if (begin_ == end_ && !refill()) return true;
  if (buf_[begin_] == kCtrlZ) {
    ctrlZ_ = true;
    return true;
  }
  return false;
}

int LineReader::readLineFromBlocks(char* dest, int capacity) {
  int kept = 0;
  for (;;) {
    if (begin_ == end_ && !refill()) return kept;
    const size_t avail = end_ - begin_;
    const size_t room = static_cast<size_t>(capacity - kept);
    const size_t run = scanLine(buf_ + begin_, avail, dest + kept, room);
    kept += static_cast<int>(run < room ? run : room);
    begin_ += run;
    if (run == avail) continue;  // the line goes on in the next block
    const char end = buf_[begin_++];
    if (end == kCtrlZ) {
      ctrlZ_ = true;
      return kept;
    }
    if (end == '\r') {
      if (begin_ == end_) refill();
      if (begin_ < end_ && buf_[begin_] == '\n') ++begin_;
    }
    return kept;
  }
}

void OutputBuffer::fail(int errorNumber) {
  if (!failed_) errorNumber_ = errorNumber;
  failed_ = true;
}

void OutputBuffer::flushBuffer() {
  if (out_ == nullptr) {
    // Nowhere to go: the bytes buffered stay, and what does not fit is lost.
    fail(ENOBUFS);
    return;
  }
  if (!failed_ && used_ > 0 && !out_->write(buf_.get(), used_)) fail(out_->errorNumber());
  used_ = 0;
}

bool OutputBuffer::drain() {
  if (out_ == nullptr) return false;
  flushBuffer();
  // Past the capacity, writes go to the sink in pieces: the room is there, if not in one block.
  return true;
}

void OutputBuffer::writeSlow(std::string_view text) {
  if (out_ != nullptr && text.size() >= capacity_ / 4) {
    // A large block goes to the sink as it is, behind what is buffered.
    flushBuffer();
    if (!failed_ && !out_->write(text.data(), text.size())) fail(out_->errorNumber());
    return;
  }
  while (!text.empty() && !(failed_ && out_ == nullptr)) {
    if (used_ == capacity_) flushBuffer();
    size_t n = capacity_ - used_;
    if (n > text.size()) n = text.size();
    std::memcpy(buf_.get() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void OutputBuffer::writeNumber(long long value) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  // Byte by byte: through write, g++ cannot see that the inline move stays within digits and
  // warns of its longer branches.
  for (const char* d = digits; d < end; ++d) put(*d);
}

bool OutputBuffer::flush() {
  if (out_ == nullptr) return !failed_;
  flushBuffer();
  if (!failed_ && !out_->flush()) fail(out_->errorNumber());
  return !failed_;
}

}  // namespace kestravo
