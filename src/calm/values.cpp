#include "calm/values.h"

#include <cstdint>
#include <limits>

namespace kestravo::calm {

namespace {

/// A value of s being read, up to `to` or a colon (which a bit operand reads on).
struct Value {
  std::string_view s;
  size_t to;
  bool bitNumber;  ///< a bit's number: a point in it is a second number
  Found& found;
  size_t p = 0;
  int depth = 0;
  size_t firstOpen = 0;     ///< the outermost parenthesis not closed yet
  size_t lastOperator = 0;  ///< the operator read last
  bool wantValue = true;
  bool any = false;
};

enum class OperatorWord { kNone, kBinary, kNot };

/// CALM's binary operators.
enum class Op { kNone, kAdd, kSub, kMul, kDiv, kMod, kShl, kShr, kAnd, kOr, kXor };

/// The binary operator word (".AND." and its kin) at `at` of s, ending before `to`, its
/// length in length; kNone for none.
Op binaryWordAt(std::string_view s, size_t at, size_t to, size_t& length) {
  static constexpr struct {
    std::string_view word;
    Op op;
  } kWords[] = {{".AND.", Op::kAnd}, {".OR.", Op::kOr},  {".XOR.", Op::kXor},
                {".MOD.", Op::kMod}, {".SL.", Op::kShl}, {".SR.", Op::kShr}};
  for (const auto& w : kWords)
    if (at + w.word.size() <= to && wordAt(s, at, w.word)) {
      length = w.word.size();
      return w.op;
    }
  return Op::kNone;
}

/// The operator word at p (".AND." and its kin, ".NOT."), its length in length.
OperatorWord operatorWordAt(const Value& v, size_t& length) {
  if (binaryWordAt(v.s, v.p, v.to, length) != Op::kNone) return OperatorWord::kBinary;
  length = 5;
  return v.p + 5 <= v.to && wordAt(v.s, v.p, ".NOT.") ? OperatorWord::kNot : OperatorWord::kNone;
}

/// A number: decimal digits, or a radix, a quote and digits of that radix.
bool number(Value& v) {
  const size_t start = v.p;
  bool decimal = true;
  for (; v.p < v.to && (isLetter(v.s[v.p]) || isDigit(v.s[v.p])); ++v.p)
    decimal = decimal && isDigit(v.s[v.p]);
  if (decimal && v.p < v.to && v.s[v.p] == '\'') {
    int radix = 0;
    for (size_t k = start; k < v.p && radix < 100; ++k) radix = radix * 10 + (v.s[k] - '0');
    const size_t quote = v.p++;
    const size_t digits = v.p;
    while (v.p < v.to && isAlnum(v.s[v.p])) ++v.p;
    if (v.p == digits) return v.found.set(Fault::kNoDigits, quote);
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16) return v.found.set(Fault::kRadixDigit, start);
    for (size_t k = digits; k < v.p; ++k)
      if (digitValue(v.s[k]) >= radix) return v.found.set(Fault::kRadixDigit, k);
    return true;
  }
  // Decimal digits with a letter among them: the fault lies at the first byte that is no
  // hexadecimal digit either (the O of 0FOH), else at the first letter (the B of 2B).
  for (size_t k = start; k < v.p; ++k)
    if (digitValue(v.s[k]) >= 16) return v.found.set(Fault::kRadixDigit, k);
  for (size_t k = start; k < v.p; ++k)
    if (!isDigit(v.s[k])) return v.found.set(Fault::kRadixDigit, k);
  return true;
}

/// One character in double quotes, a double quote doubled inside.
bool quoted(Value& v) {
  const size_t open = v.p++;
  int length = 0;
  for (;;) {
    if (v.p >= v.to) return v.found.set(length >= 2 ? Fault::kLongConstant : Fault::kOpenQuote, open);
    if (v.s[v.p] == '"' && !(v.p + 1 < v.to && v.s[v.p + 1] == '"')) break;
    v.p += v.s[v.p] == '"' ? 2 : 1;
    ++length;
  }
  ++v.p;
  return length == 1 || v.found.set(Fault::kLongConstant, open);
}

/// A number, a name or a character in quotes, at p.
bool primary(Value& v) {
  const char c = v.s[v.p];
  if (isDigit(c)) return number(v);
  if (c == '"') return quoted(v);
  while (v.p < v.to && isNameByte(v.s[v.p])) ++v.p;
  return true;
}

/// A point that begins no operator word.
bool strayPoint(Value& v) {
  return v.found.set(v.bitNumber ? Fault::kSecondBitNumber : Fault::kBitNotation, v.p);
}

/// Where a value belongs: a sign, .NOT., an opening parenthesis, or the value.
bool valueStep(Value& v) {
  const char c = v.s[v.p];
  size_t length;
  if (c == '(' || c == '+' || c == '-') {
    if (c == '(' && v.depth++ == 0) v.firstOpen = v.p;
    v.lastOperator = v.p++;
    return true;
  }
  if (c == '.') {
    const OperatorWord word = operatorWordAt(v, length);
    if (word == OperatorWord::kNone) return strayPoint(v);
    if (word == OperatorWord::kBinary) return v.found.set(Fault::kMissingValue, v.p);
    v.lastOperator = v.p;
    v.p += length;
    return true;
  }
  if (c == ')' || c == '*' || c == '/') return v.found.set(Fault::kMissingValue, v.p);
  if (!startsValue(c)) return v.found.set(Fault::kStrayByte, v.p, c);
  v.wantValue = false;
  return primary(v);
}

/// Where an operator belongs: an operator, a closing parenthesis.
bool operatorStep(Value& v) {
  const char c = v.s[v.p];
  size_t length;
  if (c == ')') {
    if (v.depth == 0) return v.found.set(Fault::kUnbalanced, v.p);
    --v.depth;
    ++v.p;
    return true;
  }
  if (c == '+' || c == '-' || c == '*' || c == '/') {
    v.lastOperator = v.p++;
    v.wantValue = true;
    return true;
  }
  if (c == '.') {
    const OperatorWord word = operatorWordAt(v, length);
    if (word == OperatorWord::kNone) return strayPoint(v);
    if (word == OperatorWord::kNot) return v.found.set(Fault::kMissingOperator, v.p);
    v.lastOperator = v.p;
    v.p += length;
    v.wantValue = true;
    return true;
  }
  if (c == '(') return v.found.set(Fault::kMissingOperator, v.p);
  if (!startsValue(c)) return v.found.set(Fault::kStrayByte, v.p, c);
  // A value where an operator belongs: its own fault first, if it has one.
  const size_t at = v.p;
  return primary(v) && v.found.set(Fault::kMissingOperator, at);
}

/// Reads the value from v.p up to v.to or a colon; false at its first fault (in v.found).
bool readValue(Value& v) {
  for (;;) {
    while (v.p < v.to && isSpaceOrTab(v.s[v.p])) ++v.p;
    if (v.p >= v.to || v.s[v.p] == ':') {
      if (v.wantValue)
        return v.found.set(v.any ? Fault::kTrailingOperator : Fault::kEmpty, v.any ? v.lastOperator : v.p);
      return v.depth == 0 || v.found.set(Fault::kUnbalanced, v.firstOpen);
    }
    v.any = true;
    if (!(v.wantValue ? valueStep(v) : operatorStep(v))) return false;
  }
}

/// A value computed from a well-formed value's text: known, or not (a name, an overflow, a
/// division by zero); huge: a number alone too large for any size.
struct Constant {
  std::int64_t value = 0;
  bool known = true;
  bool huge = false;
};

constexpr Constant kUnknown{0, false, false};

/// A value's text being computed, its binary operators of five levels of precedence
/// (.OR. .XOR., .AND., + -, * / .MOD. .SL. .SR.) or, flat, all of one, read left to right.
struct Evaluation {
  std::string_view s;
  size_t p;
  size_t to;
  bool flat;
  int depth = 0;  ///< signs and parentheses open: past a limit the value is not computed
};

void skipBlanks(Evaluation& e) {
  while (e.p < e.to && isSpaceOrTab(e.s[e.p])) ++e.p;
}

/// The binary operator at e.p, its length in length.
Op binaryAt(const Evaluation& e, size_t& length) {
  if (e.p >= e.to) return Op::kNone;
  length = 1;
  switch (e.s[e.p]) {
    case '+':
      return Op::kAdd;
    case '-':
      return Op::kSub;
    case '*':
      return Op::kMul;
    case '/':
      return Op::kDiv;
    case '.':
      return binaryWordAt(e.s, e.p, e.to, length);
    default:
      return Op::kNone;
  }
}

int precedence(Op op, bool flat) {
  if (flat) return 1;
  switch (op) {
    case Op::kOr:
    case Op::kXor:
      return 1;
    case Op::kAnd:
      return 2;
    case Op::kAdd:
    case Op::kSub:
      return 3;
    default:
      return 4;
  }
}

Constant apply(Op op, Constant a, Constant b) {
  if (!a.known || !b.known) return kUnknown;
  std::int64_t r = 0;
  bool overflow = false;
  switch (op) {
    case Op::kAdd:
      overflow = __builtin_add_overflow(a.value, b.value, &r);
      break;
    case Op::kSub:
      overflow = __builtin_sub_overflow(a.value, b.value, &r);
      break;
    case Op::kMul:
      overflow = __builtin_mul_overflow(a.value, b.value, &r);
      break;
    case Op::kDiv:
    case Op::kMod:
      if (b.value == 0 || (a.value == std::numeric_limits<std::int64_t>::min() && b.value == -1))
        return kUnknown;
      r = op == Op::kDiv ? a.value / b.value : a.value % b.value;
      break;
    case Op::kShl:
      if (b.value < 0 || b.value > 62) return kUnknown;
      overflow = __builtin_mul_overflow(a.value, std::int64_t{1} << b.value, &r);
      break;
    case Op::kShr:
      if (b.value < 0 || a.value < 0) return kUnknown;
      r = b.value > 62 ? 0 : a.value >> b.value;
      break;
    case Op::kAnd:
      r = a.value & b.value;
      break;
    case Op::kOr:
      r = a.value | b.value;
      break;
    case Op::kXor:
      r = a.value ^ b.value;
      break;
    case Op::kNone:
      return kUnknown;
  }
  if (overflow) return kUnknown;
  return {r, true, false};
}

/// A number's value, as number() reads it: decimal digits, or a radix, a quote and digits.
Constant numberValue(Evaluation& e) {
  const size_t start = e.p;
  while (e.p < e.to && isAlnum(e.s[e.p])) ++e.p;
  int radix = 10;
  size_t digits = start;
  if (e.p < e.to && e.s[e.p] == '\'') {
    radix = 0;
    for (size_t k = start; k < e.p && radix < 100; ++k) radix = radix * 10 + (e.s[k] - '0');
    digits = ++e.p;
    while (e.p < e.to && isAlnum(e.s[e.p])) ++e.p;
  }
  std::int64_t value = 0;
  for (size_t k = digits; k < e.p; ++k) {
    const int d = digitValue(e.s[k]);
    if (d >= radix) return kUnknown;
    if (__builtin_mul_overflow(value, radix, &value) || __builtin_add_overflow(value, d, &value))
      return {0, false, true};
  }
  return {value, true, false};
}

Constant binary(Evaluation& e, int least);

/// A sign, .NOT., a parenthesis, a number, a character or a name, at e.p.
Constant unary(Evaluation& e) {
  skipBlanks(e);
  if (e.p >= e.to || ++e.depth > 200) {
    e.p = e.to;
    return kUnknown;
  }
  const char c = e.s[e.p];
  Constant v;
  if (c == '+' || c == '-') {
    ++e.p;
    v = unary(e);
    if (c == '-' && v.known && __builtin_sub_overflow(std::int64_t{0}, v.value, &v.value)) v = kUnknown;
  } else if (c == '.' && e.p + 5 <= e.to && wordAt(e.s, e.p, ".NOT.")) {
    e.p += 5;
    v = unary(e);
    if (v.known)
      v.value = ~v.value;
    else
      v.huge = false;
  } else if (c == '(') {
    ++e.p;
    v = binary(e, 0);
    skipBlanks(e);
    if (e.p < e.to && e.s[e.p] == ')') ++e.p;
  } else if (isDigit(c)) {
    v = numberValue(e);
  } else if (c == '"') {
    // One character, or a doubled quote, between quotes.
    const size_t at = ++e.p;
    const char byte = e.s[at < e.to ? at : e.p - 1];
    e.p += byte == '"' ? 3 : 2;
    v = {static_cast<unsigned char>(byte), true, false};
  } else {
    while (e.p < e.to && isNameByte(e.s[e.p])) ++e.p;
    v = kUnknown;
    if (e.p < e.to && !isNameStart(c)) e.p = e.to;  // not a value: nothing more is computed
  }
  --e.depth;
  return v;
}

Constant binary(Evaluation& e, int least) {
  Constant left = unary(e);
  for (;;) {
    skipBlanks(e);
    size_t length = 0;
    const Op op = binaryAt(e, length);
    if (op == Op::kNone || precedence(op, e.flat) < least) return left;
    e.p += length;
    const Constant right = binary(e, precedence(op, e.flat) + 1);
    left = apply(op, left, right);
  }
}

}  // namespace

bool startsValue(char c) { return isDigit(c) || isNameStart(c) || c == '"'; }

/// Reads a value of s[from, to); with bits, one that may go on with :#bit or :L. A colon
/// otherwise is a stray byte.
void readOperandValue(std::string_view s, size_t from, size_t to, bool bits, Found& found) {
  Value v{s, to, false, found};
  v.p = from;
  if (!readValue(v) || v.p >= to) return;
  const size_t colon = v.p;
  if (bits && colon + 1 < to && s[colon + 1] == '#') {
    Value bit{s, to, true, found};
    bit.p = colon + 2;
    if (readValue(bit) && bit.p < to) found.set(Fault::kStrayByte, bit.p, ':');
    return;
  }
  if (bits && colon + 2 == to && upper(s[colon + 1]) == 'L') return;
  found.set(Fault::kStrayByte, colon, ':');
}

/// Whether the immediate value of s[from, to) is known not to fit n bits (-2^(n-1) to
/// 2^n-1): a number too large for any size, or a value out of the range whichever the
/// operators' precedence, theirs by level or left to right.
bool beyondSize(std::string_view s, size_t from, size_t to, int n) {
  const std::int64_t least = -(std::int64_t{1} << (n - 1));
  const std::int64_t most = (std::int64_t{1} << n) - 1;
  bool beyond = true;
  for (bool flat : {false, true}) {
    Evaluation e{s, from, to, flat};
    const Constant v = binary(e, 0);
    if (v.huge) return true;
    beyond = beyond && v.known && (v.value < least || v.value > most);
  }
  return beyond;
}

}  // namespace kestravo::calm
