/*
 * Turns a stretch of text into bit maps, one bit a byte, for line ends, blanks, name bytes and
 * operand stops. BlockMaps::classify cuts the stretch into 64-byte words, has each classified and
 * stores the masks through keep, from which the class's scans then read. Whole words go through
 * one AVX2 function when avx2Scans is set, otherwise through classify64, which also takes the
 * padded last word. The AVX2, SSE2 and table versions must give the same masks, so a change to a
 * class belongs in all three.
 */
#include "fast/block_maps.h"

#include <cstring>

#include "io/text_io.h"

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif
#if KESTRAVO_AVX2_SCANS
#include <immintrin.h>
#endif

namespace kestravo::fast {

#if KESTRAVO_AVX2_SCANS
namespace {

// 32 bytes an operation where the machine has AVX2 (two thirds fewer instructions than 16).
[[gnu::always_inline]] inline __attribute__((target("avx2"))) Classes64 avx2Classes(const char* p) {
  Classes64 c{0, 0, 0, 0};
  for (int k = 0; k < 64; k += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
#define KESTRAVO_IS(b) _mm256_cmpeq_epi8(x, _mm256_set1_epi8(b))
    const __m256i end = _mm256_or_si256(KESTRAVO_IS('\r'), KESTRAVO_IS('\n'));
    const __m256i blank = _mm256_or_si256(KESTRAVO_IS(' '), KESTRAVO_IS('\t'));
    // Letters and digits by one signed compare each: the range's first byte moved to -128.
    const __m256i letter = _mm256_cmpgt_epi8(
        _mm256_set1_epi8(-128 + 26), _mm256_add_epi8(_mm256_or_si256(x, _mm256_set1_epi8(0x20)),
                                                     _mm256_set1_epi8(static_cast<char>(-128 - 'a'))));
    // For digits the shift is 80 modulo 256: '0' (48) becomes -128 and '9' (57) becomes -119, both
    // below -118, while ':' lands on -118 and '/' on 127, so both fail. The digits use x itself,
    // since setting 0x20 would turn the control bytes 0x10 to 0x19 into digits.
    const __m256i digit = _mm256_cmpgt_epi8(
        _mm256_set1_epi8(-128 + 10), _mm256_add_epi8(x, _mm256_set1_epi8(static_cast<char>(-128 - '0'))));
    const __m256i ident =
        _mm256_or_si256(_mm256_or_si256(letter, digit), _mm256_or_si256(KESTRAVO_IS('?'), KESTRAVO_IS('_')));
    const __m256i stop = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(blank, end), KESTRAVO_IS(',')),
                                         _mm256_or_si256(KESTRAVO_IS(';'), KESTRAVO_IS('\'')));
    // The mask comes back as a signed int, so it goes through unsigned before widening: with byte
    // 31 in the class, sign extension would set the bits of bytes 32 to 63 as well. Ctrl-Z counts
    // as a line end here but is not in stop.
    c.ends |=
        std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(end, KESTRAVO_IS(kCtrlZ))))}
        << k;
#undef KESTRAVO_IS
    c.blank |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(blank))} << k;
    c.ident |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(ident))} << k;
    c.stop |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(stop))} << k;
  }
  return c;
}

}  // namespace

__attribute__((target("avx2"))) Classes64 classify64Avx2(const char* p) { return avx2Classes(p); }
#endif

Classes64 classify64(const char* p) {
  Classes64 c{0, 0, 0, 0};
#if KESTRAVO_AVX2_SCANS
  if (avx2Scans) return classify64Avx2(p);
#endif
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  for (int k = 0; k < 64; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const auto is = [&x](char b) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(b)); };
    // A byte from lo to hi, by one signed compare: lo moved to -128.
    const auto within = [](__m128i v, char lo, char hi) {
      return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - lo))),
                            _mm_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)));
    };
    const __m128i end = _mm_or_si128(is('\r'), is('\n'));
    const __m128i blank = _mm_or_si128(is(' '), is('\t'));
    // Setting 0x20 folds capitals onto small letters, so one range covers both; '@' and '[' become
    // '`' and '{', just outside it.
    const __m128i ident = _mm_or_si128(
        _mm_or_si128(within(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z'), within(x, '0', '9')),
        _mm_or_si128(is('?'), is('_')));
    const __m128i stop =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(blank, end), is(',')), _mm_or_si128(is(';'), is('\'')));
    const auto bits = [k](__m128i m) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << k;
    };
    c.ends |= bits(_mm_or_si128(end, is(kCtrlZ)));
    c.blank |= bits(blank);
    c.ident |= bits(ident);
    c.stop |= bits(stop);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const unsigned char b = cls(p[k]);
    const std::uint64_t bit = std::uint64_t{1} << k;
    // The table's kEnd covers CR and LF only, so Ctrl-Z is tested apart.
    if ((b & kEnd) || p[k] == kCtrlZ) c.ends |= bit;
    if (b & kBlank) c.blank |= bit;
    if (b & kIdent) c.ident |= bit;
    if (b & kStop) c.stop |= bit;
  }
#endif
  return c;
}

#if KESTRAVO_AVX2_SCANS
// The stretch's whole words in one function of AVX2's, each word's classification inlined.
__attribute__((target("avx2"))) void BlockMaps::classifyAvx2(const char* p, int words) {
  for (int word = 0; word < words; ++word) keep(word, avx2Classes(p + 64 * word));
}
#endif

void BlockMaps::classify(const char* p, int n) {
  size_ = n;
  // Rounded up to count a partial word: 130 bytes give words_ 3 and whole 2, with 2 bytes left
  // over.
  words_ = (n + 63) / 64;
  const int whole = n / 64;
#if KESTRAVO_AVX2_SCANS
  if (avx2Scans)
    classifyAvx2(p, whole);
  else
#endif
    for (int word = 0; word < whole; ++word) keep(word, classify64(p + 64 * word));
  if (n % 64 != 0) {
    // The last bytes, from a copy with NULs behind them, which belong to no class that a scan
    // looks for.
    char last[64] = {};
    std::memcpy(last, p + 64 * whole, static_cast<size_t>(n % 64));
    keep(whole, classify64(last));
  }
  // Clears what a longer earlier stretch may have left there, which a window reaching past the
  // last word would otherwise pick up. A full stretch of kBytes has 256 words, so this fills 256
  // and 257, the last two places of the arrays.
  for (const int word : {words_, words_ + 1}) keep(word, Classes64{0, 0, 0, 0});
}

}  // namespace kestravo::fast
