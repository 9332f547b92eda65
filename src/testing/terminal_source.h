#pragma once

// For tests: a byte source that behaves as a terminal does, a line at a time.
//
// Tested by: the tests that use it.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "io/byte_stream.h"

namespace kestravo {

/// A terminal: each read hands over what was typed up to the next Ctrl-D, which makes a read
/// of nothing; asked again, it waits for more typing (here: hands over `later`).
class TerminalSource : public ByteSource {
 public:
  long read(char* dest, size_t size) override {
    ++reads;
    const std::string_view typed = reads == 1   ? std::string_view("\tNOP\r\n")
                                   : reads == 2 ? std::string_view()
                                                : later;
    const size_t n = std::min(size, typed.size());
    if (n > 0) std::memcpy(dest, typed.data(), n);
    return static_cast<long>(n);
  }
  int reads = 0;
  std::string_view later = "\tRET\r\n";
};

}  // namespace kestravo
