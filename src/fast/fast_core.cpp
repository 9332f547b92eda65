#include "fast/fast_core.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo::fast {

namespace {

// ---------------------------------------------------------------------------------------------
// Bytes

enum : unsigned char {
  kBlank = 1,    ///< space, TAB
  kEnd = 2,      ///< CR, LF: the line's end (no line holds one)
  kSemi = 4,     ///< ";"
  kIdent = 8,    ///< letters, digits, "?", "_"
  kLetter = 16,  ///< A to Z, a to z
  kStop = 32,    ///< what may end an operand: "," ";" quote, blanks, the end
};

/// What a byte starts in an expression.
enum Step : unsigned char { kPass, kDigit, kQuote, kDollar, kCapital, kStray, kPoint };

struct Tables {
  unsigned char cls[256] = {};
  char upper[256] = {};  ///< a to z upper-cased, a TAB made a space: an operand byte as taken
  unsigned char step[256] = {};
  unsigned char digitBase[256] = {};  ///< the smallest base of a digit; 0 for other bytes
  constexpr Tables() {
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    upper[static_cast<unsigned char>('\t')] = ' ';
    cls[' '] = cls['\t'] = kBlank | kStop;
    cls['\r'] = cls['\n'] = kEnd | kStop;
    cls[';'] = kSemi | kStop;
    cls[','] = cls['\''] = kStop;
    for (int c = 'A'; c <= 'Z'; ++c) cls[c] = cls[c + 32] = kIdent | kLetter;
    for (int c = '0'; c <= '9'; ++c) cls[c] = kIdent;
    cls['?'] = cls['_'] = kIdent;
    for (int c = 0; c < 256; ++c) step[c] = kStray;
    for (unsigned char c : {'?', '_', '+', '-', '*', '/', '(', ')', ' ', '\t'}) step[c] = kPass;
    step['.'] = kPoint;
    for (int c = 'a'; c <= 'z'; ++c) step[c] = kPass;
    for (int c = '0'; c <= '9'; ++c) step[c] = kDigit;
    step['\''] = kQuote;
    step['$'] = kDollar;
    for (int c = 'A'; c <= 'Z'; ++c) step[c] = kCapital;
    for (int c = '0'; c <= '9'; ++c) digitBase[c] = c <= '1' ? 2 : c <= '7' ? 8 : 10;
    for (int c = 'A'; c <= 'F'; ++c) digitBase[c] = 16;
  }
};
constexpr Tables kT;

inline unsigned char cls(char c) { return kT.cls[static_cast<unsigned char>(c)]; }
inline bool isBlank(char c) { return cls(c) & kBlank; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
inline bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }
using general::upperCased;

/// A CALM text of at most 16 bytes, stored in 16 so that it is written by one copy of all 16.
struct Calm {
  char bytes[16] = {};
  int length = 0;
  constexpr Calm() = default;
  template <size_t N>
  constexpr Calm(const char (&text)[N]) : length(static_cast<int>(N - 1)) {  // NOLINT: from literals
    static_assert(N <= 17);
    for (size_t k = 0; k + 1 < N; ++k) bytes[k] = text[k];
  }
};

// ---------------------------------------------------------------------------------------------
// Writing

/// Writes the text, and up to 15 bytes behind it; returns its end.
inline char* put(char* o, const Calm& text) {
  std::memcpy(o, text.bytes, 16);
  return o + text.length;
}
inline char* put(char* o, char c) {
  *o = c;
  return o + 1;
}
/// Copies n bytes 32 at a time: up to 31 bytes behind them are read and written as well.
inline char* copy(char* o, const char* from, int n) {
  int k = 0;
  do {
    std::memcpy(o + k, from + k, 32);
    k += 32;
  } while (k < n);
  return o + n;
}

// ---------------------------------------------------------------------------------------------
// Operands

constexpr int kOperandRoom = 256 + 64;

/// The first n (1 to 8) of the 8 readable bytes at p as a number, the first byte highest.
inline std::uint64_t firstBytes(const char* p, int n) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word >> (64 - 8 * n);
}

/// An operand as taken: upper-cased outside character constants, TABs made blanks, trimmed;
/// two CRs behind it, so that a look ahead of two bytes from its last byte sees the end.
struct Operand {
  char t[kOperandRoom];
  int n = 0;
  /// Its first eight bytes as a key (first byte highest); 0 when it is longer, or when it
  /// begins with a NUL, whose key would be that of the bytes behind it.
  std::uint64_t key() const {
    if (n == 0 || n > 8 || t[0] == 0) return 0;
    return firstBytes(t, n);
  }
};

constexpr std::uint64_t keyOf(std::string_view word) {
  std::uint64_t k = 0;
  for (char c : word) k = k << 8 | static_cast<unsigned char>(c);
  return k;
}

/// A line to translate: its bytes (b[n] is an end byte, and every byte has 32 readable bytes
/// behind it) and, for its first 64 bytes, a bit a byte for each class that the scans look for.
struct Line {
  const char* b;
  int n;
  std::uint64_t blank = 0;  ///< spaces and TABs
  std::uint64_t ident = 0;  ///< letters, digits, "?", "_"
  std::uint64_t stop = 0;   ///< what may end an operand: "," ";" quote, blanks, CR, LF
};

/// Fills in the classes of the first 64 bytes of the line (which must be readable). Bytes
/// behind the end byte may be set as anything: no scan passes the end.
inline void classify(Line& line) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  // No byte of the line is a CR or an LF: its end byte is put into `stop` by its place. A line
  // of fewer than 32 bytes, which most are, needs only the first two blocks of 16.
  const auto block = [&line](int k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.b + k));
    const auto is = [&](char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    // A byte from lo to hi, by one signed compare: lo moved to -128.
    const auto within = [](__m128i v, char lo, char hi) {
      return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - lo))),
                            _mm_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)));
    };
    const __m128i blank = _mm_or_si128(is(' '), is('\t'));
    const __m128i ident = _mm_or_si128(_mm_or_si128(within(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z'),
                                                    within(x, '0', '9')),
                                       _mm_or_si128(is('?'), is('_')));
    const __m128i stop = _mm_or_si128(_mm_or_si128(blank, is(',')), _mm_or_si128(is(';'), is('\'')));
    line.blank |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(blank))) << k;
    line.ident |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ident))) << k;
    line.stop |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(stop))) << k;
  };
  block(0);
  block(16);
  if (line.n >= 32) {
    block(32);
    block(48);
  }
  if (line.n < 64) {
    const std::uint64_t end = std::uint64_t{1} << line.n;
    const std::uint64_t before = end - 1;
    line.blank &= before;
    line.ident &= before;
    line.stop = (line.stop & before) | end;
  }
#else
  const int count = line.n < 63 ? line.n + 1 : 64;
  for (int k = 0; k < count; ++k) {
    const unsigned char c = cls(line.b[k]);
    line.blank |= static_cast<std::uint64_t>((c & kBlank) != 0) << k;
    line.ident |= static_cast<std::uint64_t>((c & kIdent) != 0) << k;
    line.stop |= static_cast<std::uint64_t>((c & kStop) != 0) << k;
  }
#endif
}

/// The first position from q (q < 64) whose bit in bits is set; 64 when there is none.
inline int firstSet(std::uint64_t bits, int q) {
  const std::uint64_t from = bits >> q;
  return from != 0 ? q + std::countr_zero(from) : 64;
}

/// Moves q over blanks.
inline int skipBlanks(const Line& line, int q) {
  if (q < 64) {
    q = firstSet(~line.blank, q);
    if (q < 64) return q;
  }
  while (isBlank(line.b[q])) ++q;
  return q;
}

/// The end of the run of name bytes at q.
inline int identEnd(const Line& line, int q) {
  if (q < 64) {
    q = firstSet(~line.ident, q);
    if (q < 64) return q;
  }
  while (cls(line.b[q]) & kIdent) ++q;
  return q;
}

/// The first byte from q that may end an operand (with blanks or without).
inline int stopAt(const Line& line, int q, bool blankEnds) {
  if (q < 64) {
    q = firstSet(blankEnds ? line.stop : line.stop & ~line.blank, q);
    if (q < 64) return q;
  }
  for (;; ++q) {
    const unsigned char k = cls(line.b[q]);
    if ((k & kStop) && (blankEnds || !(k & kBlank))) return q;
  }
}

/// The word of `length` (1 to 8) name bytes at p, upper-cased, as a key (first byte highest).
inline std::uint64_t wordKeyAt(const char* p, int length) {
  const std::uint64_t word = firstBytes(p, length);
  // Of the name bytes, only a to z have both 0x40 and 0x20 set: 0x20 is taken from those.
  return word - ((word & (word << 1) & 0x4040404040404040ull) >> 1);
}

/// Copies n operand bytes with a to z upper-cased and TABs made blanks, 16 at a time: up to 15
/// bytes behind them are read and written as well.
inline void copyOperand(char* t, const char* from, int n) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  for (int k = 0; k < n; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('z' + 1)));
    const __m128i tab = _mm_cmpeq_epi8(x, _mm_set1_epi8('\t'));
    const __m128i flip = _mm_or_si128(_mm_and_si128(lower, _mm_set1_epi8(0x20)), _mm_and_si128(tab, _mm_set1_epi8(0x29)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + k), _mm_xor_si128(x, flip));
  }
#else
  for (int k = 0; k < n; ++k) t[k] = kT.upper[static_cast<unsigned char>(from[k])];
#endif
}

/// Takes the operand at p into op and returns where it ends: at a comma, ";", the end, or
/// (when blanks end it) a blank; a quote and the two bytes behind it are taken as written.
int take(const Line& line, int p, Operand& op, bool blankEnds) {
  const char* const b = line.b;
  // Most operands hold no quote: found in one step and taken 16 bytes at a time.
  int q = stopAt(line, p, blankEnds);
  copyOperand(op.t, b + p, q - p);
  char* t = op.t + (q - p);
  if (b[q] == '\'') {
    // Scanned to its end first: a quote followed by a byte and a quote is a character
    // constant; one followed by the end, a blank, a comma or ";" ends the operand.
    for (;;) {
      for (;;) {
        const unsigned char k = cls(b[q]);
        if ((k & kStop) && (blankEnds || !(k & kBlank))) break;
        ++q;
      }
      if (b[q] != '\'') break;
      ++q;
      const char inside = b[q];
      if (cls(inside) & kEnd) break;
      if (b[q + 1] == '\'') {
        q += 2;
        continue;
      }
      if (isBlank(inside) || inside == ',' || inside == ';') break;
    }
    t = op.t;
    for (int k = p; k < q;) {
      if (b[k] == '\'') {
        for (const int end = k + 3 < q ? k + 3 : q; k < end; ++k) *t++ = b[k];
      } else {
        *t++ = kT.upper[static_cast<unsigned char>(b[k++])];
      }
    }
  }
  while (t > op.t && t[-1] == ' ') --t;
  op.n = static_cast<int>(t - op.t);
  t[0] = t[1] = '\r';
  return q;
}


/// True when only a comment or nothing follows q.
inline bool statementEndsAt(const Line& line, int q) { return cls(line.b[skipBlanks(line, q)]) & (kEnd | kSemi); }

/// The position behind the comma that follows q with blanks around it, or -1 without one.
inline int commaAt(const Line& line, int q) {
  q = skipBlanks(line, q);
  if (line.b[q] != ',') return -1;
  return skipBlanks(line, q + 1);
}

// ---------------------------------------------------------------------------------------------
// Expressions

/// What a pass over many lines keeps for the statements: the size suffixes, the operands.
struct Work {
  Calm size1, size2, size4, size8;
  bool reporting = false;
  bool statement = false;  ///< the line held a statement (for the report's count)
  /// A doubt of the porting report's, looked for only when the report is asked for: an
  /// expression that is empty, holds a stray byte or a point of NEC's bit notation, or ends in
  /// an operator; or a form read otherwise than NEC reads it.
  bool doubt = false;
  Operand first, second;
  /// Operands as written out, when they must wait for the mnemonic: room for the longest
  /// (each byte three at most, and what HIGH and LOW add at the end).
  char converted[2][2048];
};

/// Writes the expression t[0..n) in CALM notation at o. t[n] and the bytes behind it must not
/// continue a name, a number or a constant (a CR, or the point of a bit operand). Notes a
/// doubt in w: a byte that no expression holds, an empty expression, a point (unless the
/// expression is a part of a bit operand, bitPart) and, for the report, an operator at its
/// end. Returns nullptr for what it leaves to the general core: a quote without two bytes of
/// the expression behind it, and more than 16 HIGH or LOW. Reporting: the porting report is
/// asked for, so that doubts are looked for at all (this and the functions below are made
/// twice, with it and without).
template <bool Reporting>
char* walk(const char* t, int n, char* o, Work& w, bool bitPart = false) {
  bool& doubt = w.doubt;
  if (n == 0) {
    if constexpr (Reporting) doubt = true;
    return o;
  }
  if constexpr (Reporting) doubt = doubt || general::endsInOperator(std::string_view(t, static_cast<size_t>(n)));
  unsigned lows = 0;  // for each HIGH or LOW in order: 1 for LOW
  int tails = 0;
  int i = 0;
  while (i < n) {
    const char c = t[i];
    switch (kT.step[static_cast<unsigned char>(c)]) {
      case kPass:
        *o++ = c;
        ++i;
        break;
      case kDigit: {
        int base = 2;
        int j = i;
        for (;;) {
          const char d = t[j];
          const int digitBase = kT.digitBase[static_cast<unsigned char>(d)];
          if (digitBase == 0) break;
          const char next = t[j + 1];
          const bool follows = isHexDigit(next) || next == 'H' || next == 'O' || next == 'Q' || next == 'X';
          if ((d == 'B' && base <= 2 && !follows) || (d == 'D' && base <= 10 && !follows)) break;
          if (digitBase > base) base = digitBase;
          ++j;
        }
        const char d = t[j];
        int from = i;
        if (d == 'B' && base <= 2) {
          o = put(o, Calm("2'"));
        } else if ((d == 'O' || d == 'Q') && base <= 8) {
          o = put(o, Calm("8'"));
        } else if (d == 'D' && base <= 10) {
          o = put(o, Calm("10'"));
        } else if (d == 'H' || d == 'X') {
          o = put(o, Calm("16'"));
          if (j - i >= 2 && t[i] == '0') ++from;  // one leading zero only
        } else {
          o = copy(o, t + i, j - i);
          i = j;
          break;
        }
        o = copy(o, t + from, j - from);
        i = j + 1;
        break;
      }
      case kQuote:
        // 'c' becomes "c"; a double quote inside is doubled; '''' becomes "'".
        if (i + 2 >= n) return nullptr;
        if (t[i + 1] == '\'' && t[i + 2] == '\'' && i + 3 < n && t[i + 3] == '\'') {
          o = put(o, Calm("\"'\""));
          i += 4;
          break;
        }
        *o++ = '"';
        *o++ = t[i + 1];
        if (t[i + 1] == '"') *o++ = '"';
        *o++ = '"';
        i += 3;
        break;
      case kDollar: {
        const char next = t[i + 1];
        if (isDigit(next) || (cls(next) & kLetter)) {
          *o++ = '$';
        } else {
          o = put(o, Calm("APC"));
        }
        ++i;
        break;
      }
      case kStray:
        if constexpr (Reporting) doubt = true;
        *o++ = c;
        ++i;
        break;
      case kPoint:
        if constexpr (Reporting) doubt = doubt || !bitPart;
        *o++ = c;
        ++i;
        break;
      default: {  // a capital letter
        const char next = t[i + 1];
        if (isCapital(next) || isDigit(next) || next == '?' || next == '_') {
          int end = i + 1;
          while (cls(t[end]) & kIdent) ++end;
          const int length = end - i;
          std::uint64_t key = 0;
          if (length <= 4)
            for (int k = i; k < end; ++k) key = key << 8 | static_cast<unsigned char>(upperCased(t[k]));
          if (key == keyOf("HIGH") || key == keyOf("LOW")) {
            if (tails == 16) return nullptr;
            lows |= static_cast<unsigned>(key == keyOf("LOW")) << tails++;
            *o++ = '(';
          } else if (key == keyOf("SHL")) {
            o = put(o, Calm(".SL."));
          } else if (key == keyOf("SHR")) {
            o = put(o, Calm(".SR."));
          } else if (key == keyOf("MOD") || key == keyOf("NOT") || key == keyOf("AND") || key == keyOf("XOR") ||
                     key == keyOf("OR")) {
            *o++ = '.';
            o = copy(o, t + i, length);
            *o++ = '.';
          } else {
            o = copy(o, t + i, length);
          }
          i = end;
        } else if (next == '\'') {
          // H'.., X'.., D'.., O'.., Q'.. and B'..: the CALM base in place of the letter.
          const char e = upperCased(t[i + 2]);
          int base = 0;
          if ((c == 'H' || c == 'X') && isHexDigit(e)) {
            o = put(o, Calm("16'"));
            base = 16;
          } else if (c == 'D' && isDigit(e)) {
            o = put(o, Calm("10'"));
            base = 10;
          } else if ((c == 'O' || c == 'Q') && e >= '0' && e <= '7') {
            o = put(o, Calm("8'"));
            base = 8;
          } else if (c == 'B' && (e == '0' || e == '1')) {
            o = put(o, Calm("2'"));
            base = 2;
          }
          if (base == 0) {
            *o++ = c;
            ++i;
            break;
          }
          int j = i + 3;  // the first digit, e, is in the base
          for (;;) {
            const char u = upperCased(t[j]);
            const bool inBase = base == 16 ? isHexDigit(u) : base == 10 ? isDigit(u) : u >= '0' && u < '0' + base;
            if (!inBase) break;
            ++j;
          }
          o = copy(o, t + i + 2, j - i - 2);
          i = j;
        } else {
          *o++ = c;
          ++i;
        }
      }
    }
  }
  // The texts that HIGH and LOW put at the end, as the walk leaves them.
  for (int k = 0; k < tails; ++k) o = put(o, (lows >> k & 1) ? Calm(") .AND. 16'FF") : Calm(") .SR. 8"));
  return o;
}

// ---------------------------------------------------------------------------------------------
// The vocabulary

enum class Form : unsigned char {
  kTwo,        ///< two data operands: MOV, XCH, ADDS, ... SKE
  kInOut,      ///< IN, OUT
  kCount,      ///< INCS, DECS
  kBitLogic,   ///< AND1, OR1, XOR1, MOV1
  kBitTest,    ///< SKT, SKF, SKTCLR, SET1, CLR1
  kTransfer,   ///< branches and calls
  kImmediate,  ///< EI, DI
  kTable,      ///< GETI
  kTableRead,  ///< MOVT
  kBank,       ///< SEL
  kKeep,       ///< renamed; the operand stays as written
  kDrop,       ///< renamed; the operand is removed
  kBare,       ///< no operand
  kData,       ///< DB
  kSingle,     ///< DS, ORG: one expression
  kBase,       ///< BASE
  kToEnd,      ///< END, PUBLIC: renamed, the rest stays
};

/// One row a mnemonic: its form and CALM texts. `name` empty: the mnemonic stays as written.
struct Row {
  std::string_view nec;
  Form form;
  Calm name;
  Calm cond;   ///< condition suffix; for a transfer, the lead of a "!" target
  Calm other;  ///< INCS/DECS: the condition for a pair
  int size = 0;  ///< the size suffix behind the name of kKeep rows (4 or 8)
  bool autoStep = false;  ///< @HL+ and @HL- as second operand (MOV, XCH)
  bool exchange = false;  ///< NEC's order of operands kept (XCH)
  std::uint64_t key = keyOf(nec);
};

// clang-format off
const Row kRows[] = {
    {"MOV", Form::kTwo, "MOVE", "", "", 0, true},
    {"XCH", Form::kTwo, "EX", "", "", 0, true, true},
    {"ADDS", Form::kTwo, "ADDSKIP", ",CS", ""},
    {"ADDC", Form::kTwo, "ADDC", "", ""},
    {"SUBS", Form::kTwo, "SUBSKIP", ",CS", ""},
    {"SUBC", Form::kTwo, "SUBC", "", ""},
    {"AND", Form::kTwo, "AND", "", ""},
    {"OR", Form::kTwo, "OR", "", ""},
    {"XOR", Form::kTwo, "XOR", "", ""},
    {"SKE", Form::kTwo, "COMPSKIP", ",EQ", ""},
    {"IN", Form::kInOut, "MOVE", "", ""},
    {"OUT", Form::kInOut, "MOVE", "", ""},
    {"INCS", Form::kCount, "INCSKIP", ",0", ",0"},
    {"DECS", Form::kCount, "DECSKIP", ",15", ",255"},
    {"AND1", Form::kBitLogic, "AND", "", ""},
    {"OR1", Form::kBitLogic, "OR", "", ""},
    {"XOR1", Form::kBitLogic, "XOR", "", ""},
    {"MOV1", Form::kBitLogic, "MOVE", "", ""},
    {"SKT", Form::kBitTest, "TESTSKIP", ",BS", ""},
    {"SKF", Form::kBitTest, "TESTSKIP", ",BC", ""},
    {"SKTCLR", Form::kBitTest, "TCLRSKIP", ",BS", ""},
    {"SET1", Form::kBitTest, "SET", "", ""},
    {"CLR1", Form::kBitTest, "CLR", "", ""},
    {"BR", Form::kTransfer, "JUMP", "14^", ""},
    {"BRA", Form::kTransfer, "JUMP", "15^", ""},
    {"BRCB", Form::kTransfer, "JUMP", "!", ""},
    {"CALL", Form::kTransfer, "", "14^", ""},
    {"CALLA", Form::kTransfer, "CALL", "15^", ""},
    {"CALLF", Form::kTransfer, "CALL", "11^", ""},
    {"TBR", Form::kTransfer, "GETIJUMP", "", ""},
    {"TCALL", Form::kTransfer, "GETICALL", "", ""},
    {"EI", Form::kImmediate, "ION", "", ""},
    {"DI", Form::kImmediate, "IOFF", "", ""},
    {"GETI", Form::kTable, "", "", ""},
    {"MOVT", Form::kTableRead, "MOVE", "", ""},
    {"SEL", Form::kBank, "MOVE", "", ""},
    {"NOT", Form::kKeep, "NOT", "", "", 4},
    {"RORC", Form::kKeep, "RRC", "", "", 4},
    {"POP", Form::kKeep, "POP", "", "", 8},
    {"PUSH", Form::kKeep, "PUSH", "", "", 8},
    {"NOT1", Form::kDrop, "NOTC", "", ""},
    {"NOP", Form::kBare, "", "", ""},
    {"RET", Form::kBare, "", "", ""},
    {"RETI", Form::kBare, "", "", ""},
    {"STOP", Form::kBare, "", "", ""},
    {"HALT", Form::kBare, "SLEEP", "", ""},
    {"RETS", Form::kBare, "RETSKIP", "", ""},
    {"DB", Form::kData, ".DATA.8", "", ""},
    {"DS", Form::kSingle, ".BLK.8", "", ""},
    {"ORG", Form::kSingle, ".LOC", "", ""},
    {"BASE", Form::kBase, ".BASE", "", ""},
    {"END", Form::kToEnd, ".END", "", ""},
    {"PUBLIC", Form::kToEnd, "; PUBLIC", "", ""},
};
// clang-format on

/// The rows by key: a key's slot is the top bits of the key times a constant chosen so that
/// every row has a slot of its own; a word is then found, or found to be none, with one probe.
class RowsByKey {
 public:
  RowsByKey() {
    for (const Row& row : kRows) {
      const int slot = home(row.key);
      if (rows_[slot] == nullptr) rows_[slot] = &row;
    }
  }
  const Row* find(std::uint64_t key) const {
    const Row* row = rows_[home(key)];
    return row != nullptr && row->key == key ? row : nullptr;
  }
  int atHome() const {
    int count = 0;
    for (const Row* row : rows_) count += row != nullptr;
    return count;
  }

 private:
  static constexpr int kSlots = 128;
  static int home(std::uint64_t key) { return static_cast<int>((key * 0xD35B9DED7350A53Du) >> 57); }
  const Row* rows_[kSlots] = {};
};
const RowsByKey kRowsByKey;

// ---------------------------------------------------------------------------------------------
// Statements

/// Operand classes by key.
bool isPair(const Operand& op) {
  if (op.n == 3 ? op.t[2] != '\'' : op.n != 2) return false;
  const std::uint64_t pair = keyOf(std::string_view(op.t, 2));
  return pair == keyOf("XA") || pair == keyOf("HL") || pair == keyOf("DE") || pair == keyOf("BC");
}
bool isRegister(const Operand& op) {
  if (op.n != 1) return false;
  switch (op.t[0]) {
    case 'A': case 'X': case 'H': case 'L': case 'D': case 'E': case 'B': case 'C':
      return true;
    default:
      return false;
  }
}

/// Writes a data operand (register, pair, memory, immediate, address) at o, setting size.
template <bool Reporting>
char* dataOperand(Work& w, const Operand& op, char* o, const Calm*& size) {
  if (isPair(op)) {
    size = &w.size8;
    return copy(o, op.t, op.n);
  }
  if (isRegister(op)) {
    size = &w.size4;
    return copy(o, op.t, op.n);
  }
  const std::uint64_t key = op.key();
  if (key == keyOf("@HL")) return put(o, Calm("[MBS]+{HL}"));
  if (key == keyOf("@DE")) return put(o, Calm("{DE}"));
  if (key == keyOf("@DL")) return put(o, Calm("{DL}"));
  if (op.n >= 2 && op.t[0] == '#') {
    *o++ = '#';
    return walk<Reporting>(op.t + 1, op.n - 1, o, w);
  }
  return walk<Reporting>(op.t, op.n, put(o, Calm("[MBS]+")), w);
}

/// Writes a bit operand at o (address.bit, address.@L, @H+address.bit); a carry CY as C when
/// carry is set.
template <bool Reporting>
char* bitOperand(Work& w, Operand& op, bool bankPrefix, char* o) {
  char* t = op.t;
  int n = op.n;
  if (n >= 3 && t[n - 3] == '.' && t[n - 2] == '@' && t[n - 1] == 'L') {
    const char* first = static_cast<const char*>(std::memchr(t, '.', static_cast<size_t>(n)));
    while (first != nullptr && !(first[1] == '@' && first[2] == 'L'))
      first = static_cast<const char*>(std::memchr(first + 1, '.', static_cast<size_t>(t + n - first - 1)));
    if (first == t + n - 3) {
      o = walk<Reporting>(t, n - 3, o, w, true);
      return o == nullptr ? nullptr : put(o, Calm(":L"));
    }
  }
  Calm prefix = bankPrefix ? Calm("[MBS]+") : Calm();
  if (n >= 3 && t[0] == '@' && t[1] == 'H' && t[2] == '+') {
    t += 3;
    n -= 3;
    prefix = Calm("[MBS]+{H}*16+");
  }
  const char* point = static_cast<const char*>(std::memchr(t, '.', static_cast<size_t>(n)));
  if (point == nullptr) return copy(o, t, n);
  const int at = static_cast<int>(point - t);
  o = walk<Reporting>(t, at, put(o, prefix), w, true);
  if (o == nullptr) return nullptr;
  return walk<Reporting>(t + at + 1, n - at - 1, put(o, Calm(":#")), w, true);
}

bool isCarry(const Operand& op) { return op.n == 2 && op.t[0] == 'C' && op.t[1] == 'Y'; }

/// A bit logic operand: CY becomes C.
template <bool Reporting>
char* bitLogicOperand(Work& w, Operand& op, char* o) {
  if (isCarry(op)) return put(o, 'C');
  return bitOperand<Reporting>(w, op, false, o);
}

/// The operands of a statement whose mnemonic is renamed by what they are: taken and written
/// into w.converted first, then written behind the new mnemonic.
struct Pending {
  const char* text[2] = {};
  int length[2] = {};

  /// One operand, written from `from` up to `end`.
  static Pending one(const char* from, const char* end) {
    return {{from, nullptr}, {static_cast<int>(end - from), 0}};
  }
  /// Two operands, in the order written, parted by a comma.
  static Pending two(const char* from1, const char* end1, const char* from2, const char* end2) {
    return {{from1, from2}, {static_cast<int>(end1 - from1), static_cast<int>(end2 - from2)}};
  }
};

/// Translates the statement of a line, b[0..n) with b[n] an end byte and 32 readable bytes
/// behind every byte, from its first byte that is not a blank, i. Writes its output lines at
/// o and returns their end, or nullptr when the general core is to translate it.
template <bool Reporting>
char* translateLine(const Line& L, int i, char* o, Work& w) {
  const char* const b = L.b;
  const int n = L.n;
  w.statement = false;
  w.doubt = false;
  const unsigned char first = cls(b[i]);
  if (first & (kEnd | kSemi)) {  // empty, blank or a comment
    o = copy(o, b, n);
    return put(put(o, '\r'), '\n');
  }
  w.statement = true;
  if (!(first & kLetter)) return nullptr;  // a fault
  const int e = identEnd(L, i + 1);
  int mnemonicStart = i;
  int mnemonicEnd = e;
  int q;  // where the operands start
  if (b[e] == ':') {
    q = skipBlanks(L, e + 1);
    if (!(cls(b[q]) & kLetter)) {
      if (!(cls(b[q]) & (kEnd | kSemi))) return nullptr;
      o = copy(o, b, n);  // a label alone
      return put(put(o, '\r'), '\n');
    }
    mnemonicStart = q;
    mnemonicEnd = identEnd(L, q + 1);
    q = skipBlanks(L, mnemonicEnd);
  } else {
    q = skipBlanks(L, e);
    // A second word EQU, SET, CSEG or DSEG: a definition or a segment start.
    const int f = identEnd(L, q);
    const std::uint64_t second = f - q == 3 || f - q == 4 ? wordKeyAt(b + q, f - q) : 0;
    if (second != 0) {
      const bool equ = second == keyOf("EQU"), set = second == keyOf("SET");
      const bool cseg = second == keyOf("CSEG"), dseg = second == keyOf("DSEG");
      if (equ || set || cseg || dseg) {
        if (cseg || dseg) {
          o = copy(o, b, e);
          o = put(o, ':');
          o = copy(o, b + e, q - e);
          o = put(o, cseg ? Calm(".APC 0 ; CSEG") : Calm(".APC 1 ; DSEG"));
        } else {
          o = copy(o, b, q);
          o = put(o, set ? Calm("==") : Calm("="));
        }
        const int valueStart = skipBlanks(L, f);
        o = copy(o, b + f, valueStart - f);
        const int valueEnd = take(L, valueStart, w.first, false);
        if (!statementEndsAt(L, valueEnd)) return nullptr;
        char* value = o;
        if (Reporting && (cseg || dseg) && general::isRelocationAttribute(std::string_view(w.first.t, static_cast<size_t>(w.first.n))))
          w.doubt = true;
        if (!(cseg || dseg) || w.first.n > 0) {
          o = walk<Reporting>(w.first.t, w.first.n, o, w);
          if (o == nullptr) return nullptr;
        }
        const int valueLength = static_cast<int>(o - value);
        o = copy(o, b + valueEnd, n - valueEnd);
        o = put(put(o, '\r'), '\n');
        if ((cseg || dseg) && w.first.n > 0) {
          o = put(o, Calm("\t.LOC\t"));
          std::memmove(o, value, static_cast<size_t>(valueLength));
          o = put(put(o + valueLength, '\r'), '\n');
        }
        if (Reporting && w.doubt) return nullptr;
        return o;
      }
    }
  }
  // The mnemonic: one probe on its key.
  if (mnemonicEnd - mnemonicStart > 6) return nullptr;
  const std::uint64_t key = wordKeyAt(b + mnemonicStart, mnemonicEnd - mnemonicStart);
  const Row* row = kRowsByKey.find(key);
  if (row == nullptr) return nullptr;  // left as written

  o = copy(o, b, mnemonicStart);
  // What replaces the mnemonic, then the blanks behind it, then the operand field up to `end`.
  const Calm* size = &w.size4;
  Calm skip, cond = row->cond;
  int end = q;      // the end of the operand field: only a comment may follow
  int rest = -1;    // where the rest of the line, written as it stands, begins: end unless set
  Pending pending;
  char* c0 = w.converted[0];
  char* c1 = w.converted[1];
  switch (row->form) {
    case Form::kTwo: {
      const int firstEnd = take(L, q, w.first, true);
      char* x = dataOperand<Reporting>(w, w.first, c0, size);
      if (x == nullptr) return nullptr;
      const int second = commaAt(L, firstEnd);
      if (second < 0) return nullptr;
      end = take(L, second, w.second, true);
      char* y;
      const std::uint64_t secondKey = w.second.key();
      if (row->autoStep && secondKey == keyOf("@HL+")) {
        skip = Calm("SKIP");
        cond = Calm(",LEQ0");
        y = put(c1, Calm("[MBS]+{HL+}"));
      } else if (row->autoStep && secondKey == keyOf("@HL-")) {
        skip = Calm("SKIP");
        cond = Calm(",LEQ15");
        y = put(c1, Calm("[MBS]+{HL-}"));
      } else {
        y = dataOperand<Reporting>(w, w.second, c1, size);
        if (y == nullptr) return nullptr;
      }
      o = put(put(put(put(o, row->name), skip), *size), cond);
      if (row->exchange)
        pending = Pending::two(c0, x, c1, y);
      else
        pending = Pending::two(c1, y, c0, x);
      break;
    }
    case Form::kInOut: {
      const int firstEnd = take(L, q, w.first, true);
      const int second = commaAt(L, firstEnd);
      if (second < 0) return nullptr;
      end = take(L, second, w.second, true);
      if (w.first.key() == keyOf("XA") || w.second.key() == keyOf("XA")) size = &w.size8;
      char* y = c1;
      if (w.second.n >= 4 && std::memcmp(w.second.t, "PORT", 4) == 0) y = put(y, Calm("[MBS]+O_"));
      y = copy(y, w.second.t, w.second.n);
      char* x = c0;
      if (w.first.n >= 4 && std::memcmp(w.first.t, "PORT", 4) == 0) x = put(x, Calm("[MBS]+O_"));
      x = copy(x, w.first.t, w.first.n);
      o = put(put(o, row->name), *size);
      pending = Pending::two(c1, y, c0, x);
      break;
    }
    case Form::kCount: {
      end = take(L, q, w.first, true);
      char* x = c0;
      if (isPair(w.first)) {
        size = &w.size8;
        cond = row->other;
        x = copy(x, w.first.t, w.first.n);
      } else if (isRegister(w.first)) {
        x = copy(x, w.first.t, w.first.n);
      } else if (w.first.key() == keyOf("@HL")) {
        x = put(x, Calm("[MBS]+{HL}"));
      } else {
        x = walk<Reporting>(w.first.t, w.first.n, put(x, Calm("[MBS]+")), w);
        if (x == nullptr) return nullptr;
      }
      o = put(put(put(o, row->name), *size), cond);
      pending = Pending::one(c0, x);
      break;
    }
    case Form::kBitLogic: {
      const int firstEnd = take(L, q, w.first, true);
      char* x = bitLogicOperand<Reporting>(w, w.first, c0);
      if (x == nullptr) return nullptr;
      const int second = commaAt(L, firstEnd);
      if (second < 0) return nullptr;
      end = take(L, second, w.second, true);
      char* y = bitLogicOperand<Reporting>(w, w.second, c1);
      if (y == nullptr) return nullptr;
      o = put(put(o, row->name), w.size1);
      pending = Pending::two(c1, y, c0, x);
      break;
    }
    case Form::kBitTest: {
      end = take(L, q, w.first, true);
      if (isCarry(w.first)) {
        // The carry has mnemonics of its own and no operand; the blanks in front stay.
        if (row->nec == "SKT")
          o = put(o, Calm("SKIP,CS"));
        else
          o = put(put(o, row->name), 'C');
        break;
      }
      char* x = bitOperand<Reporting>(w, w.first, true, c0);
      if (x == nullptr) return nullptr;
      o = put(put(put(o, row->name), w.size4), cond);
      pending = Pending::one(c0, x);
      break;
    }
    case Form::kTransfer:
    case Form::kImmediate:
    case Form::kTable:
    case Form::kSingle: {
      end = take(L, q, w.first, true);
      o = row->name.length > 0 ? put(o, row->name) : copy(o, b + mnemonicStart, mnemonicEnd - mnemonicStart);
      o = copy(o, b + mnemonicEnd, q - mnemonicEnd);
      const Operand& op = w.first;
      if (row->form == Form::kTransfer) {
        if (op.n == 0) {
          w.doubt = true;
        } else if (op.t[0] == '$' || op.t[0] == '!') {
          if (Reporting && general::mayMeanLocationCounter(std::string_view(op.t, static_cast<size_t>(op.n))))
            w.doubt = true;
          o = walk<Reporting>(op.t + 1, op.n - 1, put(o, op.t[0] == '$' ? Calm("R5^") : row->cond), w);
        } else if (op.key() == keyOf("PCDE")) {
          o = put(o, Calm("[PCmsb]+{DE}"));
        } else if (op.key() == keyOf("PCXA")) {
          o = put(o, Calm("[PCmsb]+{XA}"));
        } else {
          o = walk<Reporting>(op.t, op.n, o, w);
        }
      } else if (row->form == Form::kImmediate) {
        if (op.n > 0) o = walk<Reporting>(op.t, op.n, put(o, '#'), w);
      } else {
        o = walk<Reporting>(op.t, op.n, o, w);
      }
      if (o == nullptr) return nullptr;
      mnemonicEnd = q;  // written
      break;
    }
    case Form::kTableRead: {
      const int firstEnd = take(L, q, w.first, true);
      const int second = commaAt(L, firstEnd);
      if (second < 0) return nullptr;
      end = take(L, second, w.second, true);
      char* y = c1;
      const std::uint64_t secondKey = w.second.key();
      if (secondKey == keyOf("@PCDE"))
        y = put(y, Calm("[PCmsb]+{DE}"));
      else if (secondKey == keyOf("@PCXA"))
        y = put(y, Calm("[PCmsb]+{XA}"));
      else
        y = copy(y, w.second.t, w.second.n);
      char* x = copy(c0, w.first.t, w.first.n);
      o = put(put(o, row->name), w.size8);
      pending = Pending::two(c1, y, c0, x);
      break;
    }
    case Form::kBank: {
      end = take(L, q, w.first, true);
      const Operand& op = w.first;
      char* x = put(c0, '#');
      const Calm* suffix = nullptr;
      if (op.n >= 3 && op.t[1] == 'B' && (op.t[0] == 'M' || op.t[0] == 'R')) {
        x = put(copy(x, op.t + 2, op.n - 2), ',');
        x = put(x, op.t[0] == 'M' ? Calm("MBS") : Calm("RBS"));
        suffix = op.t[0] == 'M' ? &w.size4 : &w.size2;
      } else {
        x = copy(put(put(x, '?'), ','), op.t, op.n);
        w.doubt = true;  // no bank number
      }
      o = put(o, row->name);
      if (suffix != nullptr) o = put(o, *suffix);
      pending = Pending::one(c0, x);
      break;
    }
    case Form::kKeep:
      end = take(L, q, w.first, true);
      o = put(put(o, row->name), row->size == 8 ? w.size8 : w.size4);
      rest = mnemonicEnd;
      mnemonicEnd = q = 0;
      break;
    case Form::kDrop:
      end = take(L, q, w.first, true);
      o = put(o, row->name);
      break;
    case Form::kBare:
      o = row->name.length > 0 ? put(o, row->name) : copy(o, b + mnemonicStart, mnemonicEnd - mnemonicStart);
      break;
    case Form::kToEnd: {
      // The rest up to the comment, over character constants; an open one is a fault.
      int p = q;
      while (!(cls(b[p]) & (kEnd | kSemi))) {
        if (b[p] == '\'') {
          if (cls(b[p + 1]) & kEnd) return nullptr;
          p += 2;
          if (b[p] == '\'') ++p;
        } else {
          ++p;
        }
      }
      o = put(o, row->name);
      rest = mnemonicEnd;
      mnemonicEnd = q = 0;
      end = p;
      break;
    }
    case Form::kData: {
      // Expression items, each rewritten with the blanks behind it; a string goes to the
      // general core, which writes lines of its own for it.
      o = put(o, row->name);
      o = copy(o, b + mnemonicEnd, q - mnemonicEnd);
      int p = q;
      for (;;) {
        if (b[p] == '\'') return nullptr;
        const int itemEnd = take(L, p, w.first, false);
        for (int k = p; k < itemEnd; ++k)
          if (b[k] == '\'') return nullptr;
        o = walk<Reporting>(w.first.t, w.first.n, o, w);
        if (o == nullptr) return nullptr;
        if (b[itemEnd] != ',') {
          end = itemEnd;
          break;
        }
        p = skipBlanks(L, itemEnd + 1);
        o = copy(put(o, ','), b + itemEnd + 1, p - itemEnd - 1);
      }
      mnemonicEnd = q;
      break;
    }
    case Form::kBase: {
      int p = q;
      if (cls(b[q]) & kLetter) p = identEnd(L, q);
      end = p;
      o = put(o, row->name);
      o = copy(o, b + mnemonicEnd, q - mnemonicEnd);
      if (cls(b[q]) & kLetter) {
        const std::uint64_t word = p - q == 3 ? wordKeyAt(b + q, 3) : 0;
        if (word == keyOf("BIN")) {
          o = put(o, Calm("10'2"));
        } else if (word == keyOf("OCT")) {
          o = put(o, Calm("10'8"));
        } else if (word == keyOf("DEC")) {
          o = put(o, Calm("10'10"));
        } else if (word == keyOf("HEX")) {
          o = put(o, Calm("10'16"));
        } else {
          for (int k = q; k < p && k < q + 32; ++k) *o++ = upperCased(b[k]);  // a name keeps 32 letters
        }
      }
      mnemonicEnd = q;
      break;
    }
  }
  if (!statementEndsAt(L, end)) return nullptr;
  if (Reporting && w.doubt) return nullptr;
  o = copy(o, b + mnemonicEnd, q - mnemonicEnd);
  if (pending.text[0] != nullptr) {
    o = copy(o, pending.text[0], pending.length[0]);
    if (pending.text[1] != nullptr) o = copy(put(o, ','), pending.text[1], pending.length[1]);
  }
  if (rest < 0) rest = end;
  o = copy(o, b + rest, n - rest);
  return put(put(o, '\r'), '\n');
}

Calm sizeText(const general::Ident& size) {
  Calm text;
  for (int k = 0; k < size.length() && k < 15; ++k) text.bytes[k] = size.view()[static_cast<size_t>(k)];
  text.length = size.length();
  return text;
}

thread_local std::int64_t handedOn = 0;

}  // namespace

std::int64_t linesHandedOn() { return handedOn; }

int rowsFoundAtOnce() { return kRowsByKey.atHome(); }
int rowCount() { return static_cast<int>(std::size(kRows)); }

general::PassResult translateFile(general::TranslatorState& st, LineReader& in) {
  general::writeHeader(st);
  return fast::translateLines(st, in);
}

general::PassResult translateLines(general::TranslatorState& st, LineReader& in) {
  using general::PassResult;
  st.blankEndsOperand = true;
  const size_t consoleRoom = general::kLineOutputRoom + st.inputName.size();
  Work w;
  w.size1 = sizeText(st.size1);
  w.size2 = sizeText(st.size2);
  w.size4 = sizeText(st.size4);
  w.size8 = sizeText(st.size8);
  w.reporting = st.findings != nullptr;
  general::ExpressionNote note;
  note.state = &st;
  general::watchExpressions(w.reporting ? &note : nullptr);
  struct Unwatch {
    ~Unwatch() { general::watchExpressions(nullptr); }
  } unwatch;
  while (!in.atEnd()) {
    if (!general::reserveLineRoom(st, consoleRoom)) return PassResult::Paused;
    // Most lines are translated where they lie in the reader's block; the others are read
    // into the statement buffer first.
    int length;
    const char* b = in.takeShortLine(length);
    bool copied = b == nullptr;
    if (copied) {
      length = in.readLine(st.line.buffer(), general::kReadLimit);
      if (in.failed()) return PassResult::ReadFailed;
      b = st.line.data();
    }
    if (st.echoSource) st.console->writeLine(std::string_view(b, static_cast<size_t>(length)));
    general::startLine(st);
    const int kept = length < general::kStatementLimit ? length : general::kStatementLimit;
    if (copied) st.line.buffer()[kept] = '\r';
    Line line{b, kept};
    classify(line);
    char* end = w.reporting ? translateLine<true>(line, skipBlanks(line, 0), st.outFile->tail(), w)
                            : translateLine<false>(line, skipBlanks(line, 0), st.outFile->tail(), w);
    if (end != nullptr) {
      st.outFile->setTail(end);
      if (w.reporting && w.statement) ++st.statementCount;
    } else {
      ++handedOn;
      if (!copied) std::memcpy(st.line.buffer(), b, static_cast<size_t>(kept));
      general::translateReadLine(st, kept, w.reporting ? &note : nullptr);
    }
    if (const PassResult failure = general::outputFailure(st); failure != PassResult::Done) return failure;
  }
  if (in.failed()) return PassResult::ReadFailed;
  return PassResult::Done;
}

}  // namespace kestravo::fast
