#include "io/chunking.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

#include "io/text_io.h"

namespace kestravo {

namespace {

/// Where the chunk in p[0..n) may be cut: behind its last line end whose LF question is
/// settled. A CR in the very last byte may yet be followed by an LF, so it is not looked at;
/// 0 when there is no such line end.
size_t lastCut(const char* p, size_t n) {
  for (size_t i = n > 0 ? n - 1 : 0; i-- > 0;) {
    if (p[i] == '\n') return i + 1;
    if (p[i] == '\r') return p[i + 1] == '\n' ? i + 2 : i + 1;
  }
  return 0;
}

/// The offset of the first CR, LF or Ctrl-Z in p[0..n), or n.
size_t firstLineEnd(const char* p, size_t n) {
  size_t i = 0;
  while (i < n && p[i] != '\r' && p[i] != '\n' && p[i] != kCtrlZ) ++i;
  return i;
}

}  // namespace

ChunkSplitter::ChunkSplitter(ByteSource& in, size_t target, size_t capacity, size_t keep)
    : in_(in),
      target_(target > 0 ? target : 1),
      capacity_(capacity > keep + 2 ? capacity : keep + 2),
      keep_(keep),
      carry_(new char[capacity_]) {
  if (target_ > capacity_) target_ = capacity_;
}

size_t ChunkSplitter::readSome(char* dest, size_t size) {
  if (eof_ || failed_ || size == 0) return 0;
  const long n = in_.read(dest, size);
  if (n < 0) {
    failed_ = true;
    errorNumber_ = in_.errorNumber();
    return 0;
  }
  if (n == 0) {
    eof_ = true;
    return 0;
  }
  if (const void* z = std::memchr(dest, kCtrlZ, static_cast<size_t>(n))) {
    eof_ = true;  // nothing behind a Ctrl-Z is input
    return static_cast<size_t>(static_cast<const char*>(z) - dest) + 1;
  }
  return static_cast<size_t>(n);
}

size_t ChunkSplitter::dropLineRest(char* dest, size_t length) {
  size_t n = length;
  for (;;) {
    char* rest = dest + keep_;
    const size_t restLength = n - keep_;
    const size_t end = firstLineEnd(rest, restLength);
    if (end < restLength) {
      std::memmove(rest, rest + end, restLength - end);
      return keep_ + restLength - end;
    }
    if (eof_ || failed_) return keep_;  // the line has no end
    n = keep_ + readSome(rest, capacity_ - keep_);
  }
}

size_t ChunkSplitter::next(char* dest) {
  size_t n = carryLength_;
  std::memcpy(dest, carry_.get(), n);
  carryLength_ = 0;
  for (;;) {
    if (failed_) return lastCut(dest, n);  // lines cut short by the failure are not handed out
    if (eof_) return n;
    if (n >= target_) {
      const size_t cut = lastCut(dest, n);
      if (cut > 0) {
        carryLength_ = n - cut;
        std::memcpy(carry_.get(), dest + cut, carryLength_);
        return cut;
      }
      if (n == capacity_) {
        n = dropLineRest(dest, n);
        continue;
      }
    }
    n += readSome(dest + n, n < target_ ? target_ - n : std::min(target_, capacity_ - n));
  }
}

size_t countLineEnds(const char* data, size_t size) {
  // Every CR and every LF, less one for each CR that an LF follows.
  size_t ends = 0;
  size_t i = 0;
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  // Sixteen bytes at a time, each compared with the byte behind it too; every lane adds 0 or
  // 1 a step, so 255 steps fit in its byte before the lanes are summed.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 17 <= size) {
    __m128i counts = zero;
    for (int step = 0; step < 255 && i + 17 <= size; ++step, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
      const __m128i crs = _mm_cmpeq_epi8(bytes, cr);
      const __m128i lfs = _mm_cmpeq_epi8(bytes, lf);
      counts = _mm_add_epi8(_mm_sub_epi8(_mm_sub_epi8(counts, crs), lfs),
                            _mm_and_si128(crs, _mm_cmpeq_epi8(next, lf)));
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    ends += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < size; ++i) {
    const char c = data[i];
    ends += (c == '\r') + (c == '\n');
    ends -= c == '\r' && i + 1 < size && data[i + 1] == '\n';
  }
  return ends;
}

}  // namespace kestravo
