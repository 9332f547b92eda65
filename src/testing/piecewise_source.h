#pragma once

// For tests: a byte source that hands out its bytes in pieces of chosen sizes, so that every
// cut of a line falls between reads somewhere.
//
// Tested by: the tests that use it (text_io_test.cpp, chunking_test.cpp).

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "io/byte_stream.h"

namespace kestravo {

/// Bytes in memory handed over as a pipe or a failing disk would: at most `piece` bytes a
/// read, and, when `failAt` is set, a failure (EIO) once that many bytes are handed over,
/// however many the reader asks for.
class PiecewiseSource : public ByteSource {
 public:
  static constexpr size_t kNever = static_cast<size_t>(-1);
  PiecewiseSource(std::string_view data, size_t piece, size_t failAt = kNever)
      : data_(data), piece_(piece > 0 ? piece : 1), failAt_(failAt) {}

  long read(char* dest, size_t size) override {
    if (given_ == failAt_) {
      errorNumber_ = EIO;
      return -1;
    }
    size_t n = std::min({size, piece_, data_.size() - given_});
    if (failAt_ != kNever) n = std::min(n, failAt_ - given_);
    std::memcpy(dest, data_.data() + given_, n);
    given_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string_view data_;
  size_t piece_;
  size_t failAt_;
  size_t given_ = 0;
};

}  // namespace kestravo
