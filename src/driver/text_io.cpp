/*
 * Reads lines and writes text through fixed blocks. LineReader works on the unread bytes between
 * begin_ and end_, which refill replaces once they are used up; OutputBuffer collects text until
 * its block is full or flush() is called, and remembers its first failure.
 */
#include "driver/text_io.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace kestravo {

namespace {
constexpr char kCtrlZ = 26;
}

// Overwrites the block, so it may be called only when begin_ has reached end_. The cached
// positions belong to the old block and are dropped with it.
bool LineReader::refill() {
  if (eof_ || failed_) return false;
  begin_ = 0;
  end_ = 0;
  errno = 0;
  in_.read(buf_, static_cast<std::streamsize>(kBlock));
  end_ = static_cast<size_t>(in_.gcount());
  nextCr_ = nextLf_ = nextCtrlZ_ = kUnknown;
  if (in_.bad()) {
    failed_ = true;
    errorNumber_ = errno;
  }
  if (end_ < kBlock) eof_ = true;
  return end_ > 0;
}

bool LineReader::atEnd() {
  if (ctrlZ_ || failed_) return true;
  if (begin_ == end_ && !refill()) return true;
  if (buf_[begin_] == kCtrlZ) {
    ctrlZ_ = true;
    return true;
  }
  return false;
}

// Searches again only when begin_ has passed the cached position, so a block is not rescanned for
// every line; end_ stands for "not in this block".
size_t LineReader::next(size_t& cached, char c) {
  if (cached == kUnknown || cached < begin_) {
    const void* found = std::memchr(buf_ + begin_, c, end_ - begin_);
    cached = found ? static_cast<size_t>(static_cast<const char*>(found) - buf_) : end_;
  }
  return cached;
}

// Ends a line at CR, LF, CR LF or Ctrl-Z and returns the bytes kept, with no terminator added.
// What exceeds capacity is skipped: with capacity 80, a line of 100 bytes returns 80 and the next
// call starts on the following line.
int LineReader::readLine(char* dest, int capacity) {
  int kept = 0;
  for (;;) {
    if (begin_ == end_ && !refill()) return kept;
    size_t lineEnd = next(nextCr_, '\r');
    const size_t lf = next(nextLf_, '\n');
    if (lf < lineEnd) lineEnd = lf;
    const size_t ctrlZ = next(nextCtrlZ_, kCtrlZ);
    if (ctrlZ < lineEnd) lineEnd = ctrlZ;
    const char* p = buf_ + begin_;
    const char* stop = buf_ + end_;
    const char* q = buf_ + lineEnd;
    const size_t run = static_cast<size_t>(q - p);
    const size_t room = static_cast<size_t>(capacity - kept);
    const size_t take = run < room ? run : room;
    std::memcpy(dest + kept, p, take);
    kept += static_cast<int>(take);
    begin_ += run;
    if (q == stop) continue;
    if (*q == kCtrlZ) {
      // begin_ stays on the Ctrl-Z, so nothing behind it is ever read.
      ctrlZ_ = true;
      return kept;
    }
    ++begin_;
    if (*q == '\r') {
      // The LF of a CR LF pair may open the next block; without this refill it would count as an
      // extra empty line.
      if (begin_ == end_) refill();
      if (begin_ < end_ && buf_[begin_] == '\n') ++begin_;
    }
    return kept;
  }
}

void OutputBuffer::fail() {
  if (!failed_) errorNumber_ = errno;
  failed_ = true;
}

void OutputBuffer::flushBuffer() {
  if (!failed_ && used_ > 0) {
    errno = 0;
    out_.write(buf_, static_cast<std::streamsize>(used_));
    if (!out_) fail();
  }
  // Emptied even after a failure: writeSlow would otherwise find no room and loop forever.
  used_ = 0;
}

void OutputBuffer::writeSlow(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBlock) flushBuffer();
    size_t n = kBlock - used_;
    if (n > text.size()) n = text.size();
    std::memcpy(buf_ + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void OutputBuffer::writeNumber(long long value) {
  // Enough for the longest value, which takes 20 characters with its sign.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  write(std::string_view(digits, static_cast<size_t>(end - digits)));
}

bool OutputBuffer::flush() {
  flushBuffer();
  if (!failed_) {
    errno = 0;
    out_.flush();
    if (!out_) fail();
  }
  return !failed_;
}

}  // namespace kestravo
