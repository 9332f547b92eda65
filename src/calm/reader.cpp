#include "calm/reader.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

#include "calm/scan.h"
#include "calm/values.h"
#include "io/slot_hash.h"

namespace kestravo::calm {

namespace {

// ---- Operands ----

/// What an operand is by its form, a bit each (a register's name is a name too).
enum Kind : unsigned {
  kReg4 = 1u << 0,          ///< A X H L D E B C
  kReg8 = 1u << 1,          ///< XA HL DE BC, primed or not
  kImmediate = 1u << 2,     ///< #value
  kIndirect = 1u << 3,      ///< [MBS]+{HL} {HL+} {HL-}, {DE}, {DL}
  kMemory = 1u << 4,        ///< [MBS]+address
  kTable = 1u << 5,         ///< [PCmsb]+{DE}, [PCmsb]+{XA}
  kBankReg = 1u << 6,       ///< MBS, RBS
  kBankSelect = 1u << 7,    ///< BS
  kCarry = 1u << 8,         ///< C
  kBitAddress = 1u << 9,    ///< address:#bit, with [MBS]+ or [MBS]+{H}*16+ or nothing in front
  kBitRegister = 1u << 10,  ///< address:L
  kBare = 1u << 11,         ///< a value and nothing else
  kTarget = 1u << 12,       ///< a value behind 14^ 15^ 11^ R5^ or !
  kString = 1u << 13,       ///< a string in double quotes
};
constexpr unsigned kData = kReg4 | kReg8 | kImmediate | kIndirect | kMemory;
constexpr unsigned kBit = kCarry | kBitAddress | kBitRegister | kBare;
constexpr unsigned kJump = kBare | kTarget | kTable;

/// One operand: where it lies, what it is, and its faults as a value and as a string.
struct Operand {
  size_t start = 0;
  size_t end = 0;  ///< behind its last byte that is not a blank
  unsigned kinds = 0;
  Found value;
  Found string;
};

/// Where an operand lies: up to a comma or ";" outside a string, or the line's end; and its
/// first colon that no string stands in front of (npos: none).
struct Extent {
  size_t end;
  size_t colon = std::string_view::npos;
};

Extent operandExtent(std::string_view s, size_t p) {
  Extent e{p};
  bool quoted = false;
  for (; p < s.size(); ++p) {
    const char c = s[p];
    if (c == ',' || c == ';') break;
    if (c == ':' && !quoted && e.colon == std::string_view::npos) e.colon = p;
    if (c != '"') continue;
    quoted = true;
    for (++p; p < s.size() && !(s[p] == '"' && !(p + 1 < s.size() && s[p + 1] == '"'));)
      p += s[p] == '"' ? 2 : 1;
    if (p >= s.size()) break;
  }
  e.end = p;
  return e;
}

/// The kinds of a register's name (A, XA', MBS, BS, ...); 0 for any other text.
unsigned registerKinds(std::string_view t) {
  if (t.size() > 3) return 0;
  std::uint32_t key = 0;  // the name upper-cased, its first byte highest
  for (char c : t) key = key << 8 | static_cast<unsigned char>(upper(c));
  switch (key) {
    case 'A':
    case 'X':
    case 'H':
    case 'L':
    case 'D':
    case 'E':
    case 'B':
      return kReg4 | kBare;
    case 'C':
      return kReg4 | kBare | kCarry;
    case 'X' << 8 | 'A':
    case 'H' << 8 | 'L':
    case 'D' << 8 | 'E':
    case 'B' << 8 | 'C':
      return kReg8 | kBare;
    case ('X' << 8 | 'A') << 8 | '\'':
    case ('H' << 8 | 'L') << 8 | '\'':
    case ('D' << 8 | 'E') << 8 | '\'':
    case ('B' << 8 | 'C') << 8 | '\'':
      return kReg8;
    case ('M' << 8 | 'B') << 8 | 'S':
    case ('R' << 8 | 'B') << 8 | 'S':
      return kBankReg | kBare;
    case 'B' << 8 | 'S':
      return kBankSelect | kBare;
    default:
      return 0;
  }
}

/// The kind that a bit's suffix gives the value of s[.., end) whose colon is at colon: :#bit,
/// or :L at its end; `otherwise` without.
unsigned bitSuffixKind(std::string_view s, size_t colon, size_t end, unsigned otherwise) {
  if (colon == std::string_view::npos || colon + 1 >= end) return otherwise;
  if (s[colon + 1] == '#') return kBitAddress;
  if (colon + 2 == end && upper(s[colon + 1]) == 'L') return kBitRegister;
  return otherwise;
}

/// A string alone: its quotes closed, and nothing behind it.
void readString(std::string_view s, size_t from, size_t to, Found& found) {
  size_t p = from + 1;
  while (p < to && !(s[p] == '"' && !(p + 1 < to && s[p + 1] == '"'))) p += s[p] == '"' ? 2 : 1;
  if (p >= to) {
    found.set(Fault::kOpenQuote, from);
  } else if (p + 1 != to) {
    found.set(Fault::kStrayByte, p + 1, s[p + 1]);
  }
}

/// Reads the operand of s[start, end) (end at a comma, ";" or the line's end).
Operand readOperand(std::string_view s, size_t start, const Extent& extent) {
  size_t end = extent.end;
  Operand op;
  op.start = start;
  while (end > start && isSpaceOrTab(s[end - 1])) --end;
  op.end = end;
  const std::string_view t = s.substr(start, end - start);
  if (t.empty()) {
    op.value.set(Fault::kEmpty, start);
    return op;
  }
  // The form, by the first byte: what stands in front of a value, or a form without one.
  size_t from = start;  // where the value begins
  bool bits = false;    // whether the value may go on with a bit
  switch (t[0]) {
    case '#':
      op.kinds = kImmediate;
      from += 1;
      break;
    case '!':
      op.kinds = kTarget;
      from += 1;
      break;
    case '{':
      if (isWord(t, "{DE}") || isWord(t, "{DL}")) return op.kinds = kIndirect, op;
      op.kinds = kBare;
      break;
    case '[':
      if (isWord(t, "[PCmsb]+{DE}") || isWord(t, "[PCmsb]+{XA}")) return op.kinds = kTable, op;
      if (isWord(t, "[MBS]+{HL}") || isWord(t, "[MBS]+{HL+}") || isWord(t, "[MBS]+{HL-}"))
        return op.kinds = kIndirect, op;
      bits = true;
      if (wordAt(t, 0, "[MBS]+{H}*16+"))
        from += 13;
      else if (wordAt(t, 0, "[MBS]+"))
        from += 6;
      op.kinds = from == start ? kBare : bitSuffixKind(s, extent.colon, end, kMemory);
      break;
    case '"':
      op.kinds = bitSuffixKind(s, extent.colon, end, kBare) | kString;
      readString(s, start, end, op.string);
      bits = true;
      break;
    default:
      if ((op.kinds = registerKinds(t)) != 0) return op;
      if (wordAt(t, 0, "R5^") || wordAt(t, 0, "14^") || wordAt(t, 0, "15^") || wordAt(t, 0, "11^")) {
        op.kinds = kTarget;
        from += 3;
      } else {
        op.kinds = bitSuffixKind(s, extent.colon, end, kBare);
        bits = true;
      }
  }
  readOperandValue(s, from, end, bits, op.value);
  return op;
}

// ---- Mnemonics and what they take ----

enum Size : unsigned char { kNoSize = 1, kSize1 = 2, kSize2 = 4, kSize4 = 8, kSize8 = 16 };

/// A form of a mnemonic's statement: the sizes it takes it with, its number of operands, the
/// kinds of its first operand and of the others, whether one of them must be the carry, and
/// whether its registers and immediates are data of the size written (their widths are read).
struct Form {
  unsigned char sizes = 0;
  unsigned char least = 0;
  unsigned char most = 0;
  unsigned first = 0;
  unsigned rest = 0;
  bool carry = false;
  bool widths = false;
};

constexpr unsigned char kMany = 255;
constexpr Form kNothing{kNoSize, 0, 0, 0, 0, false};
constexpr Form kTwoData{kNoSize | kSize4 | kSize8, 2, 2, kData, kData, false, true};
constexpr Form kTwoBits{kNoSize | kSize1, 2, 2, kBit, kBit, true};
constexpr Form kMoveData{kNoSize | kSize4 | kSize8, 2, 2, kData | kTable, kData, false, true};
constexpr Form kMoveBank{kNoSize | kSize2 | kSize4, 2, 2, kImmediate, kBankReg, false, true};
constexpr Form kOneBit{kNoSize | kSize4, 1, 1, kBit, 0, false};
constexpr Form kCounted{kNoSize | kSize4 | kSize8, 1, 1, kReg4 | kReg8 | kIndirect | kMemory, 0, false, true};
constexpr Form kTarget1{kNoSize, 1, 1, kJump, 0, false};
constexpr Form kOneValue{kNoSize, 1, 1, kBare, 0, false};
constexpr Form kMaybeValue{kNoSize, 0, 1, kBare, 0, false};
constexpr Form kValues{kNoSize, 1, kMany, kBare, kBare, false};

/// A mnemonic in capitals, the conditions it takes (parted by blanks; one is required where
/// there are any), and its forms.
struct Mnemonic {
  std::string_view name;
  std::string_view conditions;
  Form forms[3];
};

constexpr Mnemonic kMnemonics[] = {
    {"MOVE", "", {kMoveData, kMoveBank, kTwoBits}},
    {"MOVESKIP", "LEQ0 LEQ15", {kTwoData}},
    {"EX", "", {kTwoData}},
    {"EXSKIP", "LEQ0 LEQ15", {kTwoData}},
    {"ADDSKIP", "CS", {kTwoData}},
    {"ADDC", "", {kTwoData}},
    {"SUBSKIP", "CS", {kTwoData}},
    {"SUBC", "", {kTwoData}},
    {"COMPSKIP", "EQ", {kTwoData}},
    {"AND", "", {kTwoData, kTwoBits}},
    {"OR", "", {kTwoData, kTwoBits}},
    {"XOR", "", {kTwoData, kTwoBits}},
    {"INCSKIP", "0", {kCounted}},
    {"DECSKIP", "15 255", {kCounted}},
    {"TESTSKIP", "BS BC", {kOneBit}},
    {"TCLRSKIP", "BS", {kOneBit}},
    {"SET", "", {kOneBit}},
    {"CLR", "", {kOneBit}},
    {"SKIP", "CS", {kNothing}},
    {"SETC", "", {kNothing}},
    {"CLRC", "", {kNothing}},
    {"NOTC", "", {kNothing}},
    {"JUMP", "", {kTarget1}},
    {"CALL", "", {kTarget1}},
    {"GETIJUMP", "", {kTarget1}},
    {"GETICALL", "", {kTarget1}},
    {"GETI", "", {kOneValue}},
    {"ION", "", {{kNoSize, 0, 1, kImmediate, 0, false}}},
    {"IOFF", "", {{kNoSize, 0, 1, kImmediate, 0, false}}},
    {"NOT", "", {{kNoSize | kSize4, 1, 1, kReg4, 0, false, true}}},
    {"RRC", "", {{kNoSize | kSize4, 1, 1, kReg4, 0, false, true}}},
    {"PUSH", "", {{kNoSize | kSize8, 1, 1, kReg8 | kBankSelect, 0, false, true}}},
    {"POP", "", {{kNoSize | kSize8, 1, 1, kReg8 | kBankSelect, 0, false, true}}},
    {"SLEEP", "", {kNothing}},
    {"RETSKIP", "", {kNothing}},
    {"RET", "", {kNothing}},
    {"RETI", "", {kNothing}},
    {"STOP", "", {kNothing}},
    {"NOP", "", {kNothing}},
    {".DATA", "", {{kSize8, 1, kMany, kBare, kBare, false}}},
    {".8", "", {kValues}},
    {".ASCII", "", {{kNoSize, 1, 1, kString, 0, false}}},
    {".BLK", "", {{kSize8, 1, 1, kBare, 0, false}}},
    {".LOC", "", {kOneValue}},
    {".APC", "", {kOneValue}},
    {".END", "", {kMaybeValue}},
    {".BASE", "", {kMaybeValue}},
};

/// A name of up to 8 bytes, upper-cased, as a number (its first byte highest); 0 for a longer one.
constexpr std::uint64_t keyOf(std::string_view name) {
  if (name.size() > 8) return 0;
  std::uint64_t key = 0;
  for (char c : name) key = key << 8 | static_cast<unsigned char>(upper(c));
  return key;
}

/// The mnemonics by their names' keys, in a table of slots probed from the key's hash on.
struct MnemonicSlots {
  using Hash = SlotHash<7>;
  std::uint64_t key[Hash::kSlots] = {};  ///< 0: an empty slot
  const Mnemonic* mnemonic[Hash::kSlots] = {};
  constexpr MnemonicSlots() {
    for (const Mnemonic& m : kMnemonics) {
      std::size_t h = Hash::slotOf(keyOf(m.name));
      while (key[h] != 0) h = Hash::next(h);
      key[h] = keyOf(m.name);
      mnemonic[h] = &m;
    }
  }
  const Mnemonic* find(std::uint64_t wanted) const {
    for (std::size_t h = Hash::slotOf(wanted); key[h] != 0; h = Hash::next(h))
      if (key[h] == wanted) return mnemonic[h];
    return nullptr;
  }
};
constexpr MnemonicSlots kMnemonicSlots;

/// True when the blank-parted list holds word, its letters in either case.
bool listHolds(std::string_view list, std::string_view word) {
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    if (isWord(word, list.substr(at, end - at))) return true;
    at = end + 1;
  }
  return false;
}

/// The mnemonic field at p: its name, size and condition, where it ends; null for a text
/// that is none of CALM's.
const Mnemonic* readMnemonic(std::string_view s, size_t p, unsigned char& size, size_t& end) {
  const size_t start = p;
  std::uint64_t key = 0;  // the name's key, as keyOf makes it
  if (p < s.size() && s[p] == '.') key = s[p++];
  for (; p < s.size() && (isLetter(s[p]) || (isDigit(s[p]) && p > start)); ++p)
    key = key << 8 | static_cast<unsigned char>(upper(s[p]));
  const std::string_view name = s.substr(start, p - start);
  size = kNoSize;
  if (p + 1 < s.size() && s[p] == '.' && isDigit(s[p + 1]) && name != ".") {
    const char digit = s[++p];
    size = digit == '1' ? kSize1 : digit == '2' ? kSize2 : digit == '4' ? kSize4 : digit == '8' ? kSize8 : 0;
    ++p;
  }
  const bool comma = p < s.size() && s[p] == ',';
  const size_t condition = comma ? ++p : p;
  while (comma && p < s.size() && isAlnum(s[p])) ++p;
  end = p;
  if (p < s.size() && !isSpaceOrTab(s[p]) && s[p] != ';') return nullptr;
  const Mnemonic* m = name.size() <= 8 && key != 0 ? kMnemonicSlots.find(key) : nullptr;
  if (m == nullptr || size == 0) return nullptr;
  const std::string_view cond = s.substr(condition, p - condition);
  const bool conditionTaken =
      m->conditions.empty() ? !comma : !cond.empty() && listHolds(m->conditions, cond);
  return conditionTaken ? m : nullptr;
}

/// Where an operand of an instruction on data lies and what it is, for its width.
struct Placed {
  unsigned kinds = 0;
  size_t start = 0;
  size_t end = 0;
};

/// The bits of the size written (.2, .4, .8); without one, those of the first register or
/// pair among the operands; 0 when neither tells.
int sizeBits(unsigned char size, const Placed* ops, int count) {
  if (size == kSize2) return 2;
  if (size == kSize4) return 4;
  if (size == kSize8) return 8;
  for (int k = 0; k < count; ++k) {
    if (ops[k].kinds & kReg4) return 4;
    if (ops[k].kinds & kReg8) return 8;
  }
  return 0;
}

/// The first operand whose width does not fit the instruction's size, with its fault; -1.
int widthFault(std::string_view s, unsigned char size, const Placed* ops, int count, Fault& fault) {
  const int n = sizeBits(size, ops, count);
  if (n == 0) return -1;
  for (int k = 0; k < count; ++k) {
    const Placed& op = ops[k];
    if ((op.kinds & kReg4) && n == 8)
      fault = Fault::kNarrowRegister;
    else if ((op.kinds & kReg8) && n != 8)
      fault = Fault::kWideRegister;
    else if (op.kinds == kImmediate && beyondSize(s, op.start + 1, op.end, n))
      fault = Fault::kValueRange;
    else
      continue;
    return k;
  }
  return -1;
}

// ---- Statements ----

/// How one form of a statement fares as its operands are read.
struct Trial {
  const Form* form = nullptr;
  Found found;
  int operand = -1;
  size_t fieldStart = 0;
  size_t fieldEnd = 0;

  void fail(const Operand& op, int index, Fault f, size_t at, char byte = 0) {
    if (found.fault != Fault::kNone) return;
    found.set(f, at, byte);
    operand = index;
    fieldStart = op.start;
    fieldEnd = op.end;
  }
};

/// Checks operand `index` against the trial's form: its kind, then its own faults.
void check(Trial& t, const Operand& op, int index) {
  if (t.found.fault != Fault::kNone) return;
  const Form& f = *t.form;
  if (index >= f.most) return t.fail(op, index, Fault::kOperandCount, op.start);
  const unsigned allowed = index == 0 ? f.first : f.rest;
  if ((op.kinds & allowed) == 0) {
    const bool bare = (op.kinds & kBare) != 0 && (allowed & kMemory) != 0;
    return t.fail(op, index,
                  op.value.fault == Fault::kEmpty ? Fault::kEmpty
                  : bare                          ? Fault::kNotAPort
                                                  : Fault::kBadOperand,
                  op.start);
  }
  const Found& own = (allowed & op.kinds & kString) != 0 ? op.string : op.value;
  if (own.fault != Fault::kNone) t.fail(op, index, own.fault, own.at, own.byte);
}

/// Reads the operands from p and tries every form of forms that takes `size`; the reading of
/// the first form that they fit, or else of the one read furthest.
Reading readOperands(std::string_view s, size_t p, const Form* forms, int count, unsigned char size) {
  Trial trials[3];
  int n = 0;
  for (int k = 0; k < count; ++k)
    if (forms[k].sizes & size) trials[n++].form = &forms[k];
  int index = 0;
  bool carry = false;
  Operand first;              // where the first operand lies
  constexpr int kPlaced = 2;  // an instruction on data takes at most two operands
  Placed placed[kPlaced];
  if (p < s.size() && s[p] != ';') {
    for (;;) {
      const Extent extent = operandExtent(s, p);
      const size_t end = extent.end;
      const Operand op = readOperand(s, p, extent);
      if (index == 0) first.start = op.start, first.end = op.end;
      if (index < kPlaced) placed[index] = {op.kinds, op.start, op.end};
      carry = carry || (op.kinds & kCarry) != 0;
      for (int k = 0; k < n; ++k) check(trials[k], op, index);
      ++index;
      if (end >= s.size() || s[end] != ',') {
        p = end;
        break;
      }
      p = skipBlanks(s, end + 1);
    }
  }
  Operand behind;
  behind.start = behind.end = p;
  Reading r;
  r.operands = index;
  const Trial* best = nullptr;
  for (int k = 0; k < n; ++k) {
    Trial& t = trials[k];
    if (index < t.form->least) {
      // A value missing is no value; a register or the like missing, an operand too few.
      const unsigned wanted = index == 0 ? t.form->first : t.form->rest;
      t.fail(behind, index, (wanted & kBare) != 0 ? Fault::kEmpty : Fault::kOperandCount, p);
    }
    if (t.form->carry && !carry) t.fail(first, 0, Fault::kBadOperand, first.start);
    if (t.found.fault == Fault::kNone) {
      // The form it is: the widths of its data against its size.
      Fault width = Fault::kNone;
      const int k = t.form->widths && index <= kPlaced ? widthFault(s, size, placed, index, width) : -1;
      if (k >= 0) {
        r.fault = width;
        r.at = r.fieldStart = static_cast<int>(placed[k].start);
        r.fieldEnd = static_cast<int>(placed[k].end);
        r.operand = k;
      }
      return r;
    }
    if (best == nullptr || t.found.at > best->found.at) best = &t;
  }
  if (best == nullptr) return r;
  r.fault = best->found.fault;
  r.at = static_cast<int>(best->found.at);
  r.byte = best->found.byte;
  r.operand = best->operand;
  r.fieldStart = static_cast<int>(best->fieldStart);
  r.fieldEnd = static_cast<int>(best->fieldEnd);
  return r;
}

/// The statement from its mnemonic at p on.
Reading readStatement(std::string_view s, size_t p) {
  unsigned char size;
  size_t end;
  const Mnemonic* m = readMnemonic(s, p, size, end);
  bool taken = false;
  if (m != nullptr)
    for (const Form& f : m->forms) taken = taken || (f.sizes & size) != 0;
  if (!taken) {
    Reading r;
    r.fault = Fault::kUnknownMnemonic;
    r.at = r.fieldStart = static_cast<int>(p);
    while (end < s.size() && !isSpaceOrTab(s[end]) && s[end] != ';') ++end;
    r.fieldEnd = static_cast<int>(end);
    return r;
  }
  return readOperands(s, skipBlanks(s, end), m->forms, 3, size);
}

constexpr Form kAssignment[] = {{kNoSize, 1, 1, kBare, 0, false}};

}  // namespace

Reading readLine(std::string_view s) {
  size_t p = skipBlanks(s, 0);
  if (p < s.size() && isNameStart(s[p])) {
    size_t q = p;
    while (q < s.size() && isNameByte(s[q])) ++q;
    if (q < s.size() && s[q] == ':') {
      p = q + 1;
    } else if (const size_t eq = skipBlanks(s, q); eq < s.size() && s[eq] == '=') {
      // NAME = value, NAME == value
      const size_t value = eq + 1 < s.size() && s[eq + 1] == '=' ? eq + 2 : eq + 1;
      return readOperands(s, skipBlanks(s, value), kAssignment, 1, kNoSize);
    }
  }
  p = skipBlanks(s, p);
  if (p >= s.size() || s[p] == ';') return {};  // a label alone, a comment, nothing
  return readStatement(s, p);
}

Reading readLines(std::string_view text) {
  int operands = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    Reading r = readLine(text.substr(start, end - start));
    if (!r.ok()) {
      const int shift = static_cast<int>(start);
      r.at += shift;
      r.fieldStart += shift;
      r.fieldEnd += shift;
      if (r.operand >= 0) r.operand += operands;
      r.operands += operands;
      return r;
    }
    operands += r.operands;
    start = end + 2;
  }
  Reading r;
  r.operands = operands;
  return r;
}

Reading readValues(std::string_view text) {
  return readOperands(text, skipBlanks(text, 0), &kValues, 1, kNoSize);
}

Reading readBitValues(std::string_view text) {
  static constexpr Form kBitValues{kNoSize, 1, kMany, kBare | kBitAddress, kBare | kBitAddress, false};
  return readOperands(text, skipBlanks(text, 0), &kBitValues, 1, kNoSize);
}

Reading readNames(std::string_view text) {
  Reading r;
  for (size_t p = skipBlanks(text, 0);; p = skipBlanks(text, p + 1)) {
    size_t end = p;
    while (end < text.size() && text[end] != ',' && text[end] != ';') ++end;
    size_t last = end;
    while (last > p && isSpaceOrTab(text[last - 1])) --last;
    size_t q = p;
    if (q < last && isNameStart(text[q]))
      while (q < last && isNameByte(text[q])) ++q;
    if (q != last || q == p) {
      // An item that is no name: its own fault as a value (a parenthesis not closed), else
      // the first byte behind the name's.
      Found value;
      if (p < last) readOperandValue(text, p, last, false, value);
      r.fault = p == last ? Fault::kEmpty : value.fault != Fault::kNone ? value.fault : Fault::kNotAName;
      r.at = static_cast<int>(value.fault != Fault::kNone ? value.at : skipBlanks(text, q));
      r.byte = value.byte;
      r.operand = r.operands;
      r.fieldStart = static_cast<int>(p);
      r.fieldEnd = static_cast<int>(last);
      return r;
    }
    ++r.operands;
    if (end >= text.size() || text[end] != ',') return r;
    p = end;
  }
}

}  // namespace kestravo::calm
