#pragma once

// Moving bytes within a buffer with fixed-size loads and stores where the target has them:
// the short moves of the rewriting, faster than the library's for a few bytes.
//
// Tested by: move_bytes_test.cpp.

#include <cstddef>
#include <cstring>

namespace kestravo {

namespace detail {

/// Moves n bytes (K <= n <= 2K) as two chunks of K bytes that overlap in the middle; both
/// are loaded before either is stored, so the source and the destination may overlap.
template <size_t K>
inline void moveTwoChunks(char* dst, const char* src, size_t n) {
  char head[K];
  char tail[K];
  std::memcpy(head, src, K);
  std::memcpy(tail, src + n - K, K);
  std::memcpy(dst, head, K);
  std::memcpy(dst + n - K, tail, K);
}

}  // namespace detail

/// Copies n bytes from src to dst, which may overlap. The short moves of a statement are done
/// in place, without a library call; longer ones go to memmove.
inline void moveBytes(char* dst, const char* src, size_t n) {
  if (n > 32) {
    std::memmove(dst, src, n);
  } else if (n >= 16) {
    detail::moveTwoChunks<16>(dst, src, n);
  } else if (n >= 8) {
    detail::moveTwoChunks<8>(dst, src, n);
  } else if (n >= 4) {
    detail::moveTwoChunks<4>(dst, src, n);
  } else if (n > 0) {
    const char first = src[0];
    const char middle = src[n / 2];
    const char last = src[n - 1];
    dst[0] = first;
    dst[n / 2] = middle;
    dst[n - 1] = last;
  }
}

}  // namespace kestravo
