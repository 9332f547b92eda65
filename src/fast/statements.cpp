#include "fast/statements.h"

#include "fast/rows.h"
#include "general/console_report.h"
#include "general/expression.h"
#include "general/pass.h"
#include "vocabulary/nec_words.h"

namespace kestravo::fast {

namespace {

/// Operand classes by key, without a branch for each compare.
inline bool isRegister(std::uint64_t key) {
  return (key == 'A') | (key == 'X') | (key == 'H') | (key == 'L') | (key == 'D') | (key == 'E') |
         (key == 'B') | (key == 'C');
}
inline bool isPair(std::uint64_t key) {
  key = key >> 16 != 0 && (key & 0xFF) == '\'' ? key >> 8 : key;  // the other bank's pair
  return int{key == keyOf("XA")} | int{key == keyOf("HL")} | int{key == keyOf("DE")} |
         int{key == keyOf("BC")};
}

/// The operand at p as the walk reads it, and where it ends (at a comma, ";", the end or, when
/// blanks end it, a blank): where it lies in the line when it holds no quote and the report is
/// not asked for, else taken into op.
template <bool Reporting>
[[gnu::always_inline]] inline Text operandAt(const Line& L, int p, Operand& op, bool blankEnds, int& end) {
  int q = stopAt(L, p, blankEnds);
  if (Reporting || L.b[q] == '\'') {
    end = take(L, p, op, blankEnds);
    return textOf(op);
  }
  end = q;
  if (!blankEnds)
    while (q > p && isBlank(L.b[q - 1])) --q;
  return {L.b + p, q - p, L.maps, L.at + p};
}

/// An operand of a two-operand statement: its bytes, where it ends, its key and the size it
/// gives (a register's or a pair's; null for others).
struct Field {
  Text text;
  int end;
  std::uint64_t key;
  const Calm* size;
};

/// The operand at p (blanks end it).
template <bool Reporting>
[[gnu::always_inline]] inline Field field(const Work& w, const Line& L, int p, Operand& op) {
  Field f;
  f.text = operandAt<Reporting>(L, p, op, true, f.end);
  f.key = keyOf(f.text);
  f.size = f.key < 0x100 ? (isRegister(f.key) ? &w.size4 : nullptr) : isPair(f.key) ? &w.size8 : nullptr;
  return f;
}

/// Writes a data operand (register, pair, memory, immediate, address) at o.
template <bool Reporting>
char* dataOperand(Work& w, const Field& f, char* o) {
  if (f.size != nullptr) return putKey(o, f.key, f.text.n);
  if (f.key == keyOf("@HL")) return put(o, Calm("[MBS]+{HL}"));
  if (f.key == keyOf("@DE")) return put(o, Calm("{DE}"));
  if (f.key == keyOf("@DL")) return put(o, Calm("{DL}"));
  const Text& x = f.text;
  if (x.n >= 2 && x.t[0] == '#') return walk<Reporting>(x.from(1), put(o, '#'), w);
  return walk<Reporting>(x, put(o, Calm("[MBS]+")), w);
}

/// Writes a bit operand at o (address.bit, address.@L, @H+address.bit), the bank in front of
/// its address when bankPrefix is set.
template <bool Reporting>
char* bitOperand(Work& w, Text x, bool bankPrefix, char* o) {
  const char* const t = x.t;
  const int n = x.n;
  // address.@L: the operand's first ".@L" at its end (the bytes behind it end the search).
  const char* first = static_cast<const char*>(std::memchr(t, '.', static_cast<size_t>(n)));
  while (first != nullptr && !(first[1] == '@' && upperCased(first[2]) == 'L'))
    first = static_cast<const char*>(std::memchr(first + 1, '.', static_cast<size_t>(t + n - first - 1)));
  if (first != nullptr && first - t == n - 3) {
    o = walk<Reporting>(x.first(n - 3), o, w, true);
    return o == nullptr ? nullptr : put(o, Calm(":L"));
  }
  Calm prefix = bankPrefix ? Calm("[MBS]+") : Calm();
  const bool onH = n >= 3 && t[0] == '@' && x.at(1) == 'H' && t[2] == '+';
  if (onH) {
    x = x.from(3);
    prefix = Calm("[MBS]+{H}*16+");
  }
  const char* point = static_cast<const char*>(std::memchr(x.t, '.', static_cast<size_t>(x.n)));
  if (point == nullptr) {
    if (Reporting && onH) w.doubt = true;  // the @H+ is dropped
    return copy(o, x);
  }
  const int at = static_cast<int>(point - x.t);
  o = walk<Reporting>(x.first(at), put(o, prefix), w, true);
  if (o == nullptr) return nullptr;
  return walk<Reporting>(x.from(at + 1), put(o, Calm(":#")), w, true);
}

bool isCarry(const Text& x) { return x.n == 2 && x.at(0) == 'C' && x.at(1) == 'Y'; }

/// A bit logic operand: CY becomes C.
template <bool Reporting>
char* bitLogicOperand(Work& w, const Text& x, char* o) {
  if (isCarry(x)) return put(o, 'C');
  return bitOperand<Reporting>(w, x, false, o);
}

/// A statement behind its first word: where its fields lie, and how far its form has written it.
struct Statement {
  const Line& L;
  Work& w;
  const Row& row;
  int mnemonicStart;
  int mnemonicEnd;  ///< up to here the line is written; the form may move it
  int q;            ///< where the operands start
  int end;          ///< the end of the operand field: only a comment may follow
  int rest = -1;    ///< where the rest of the line, written as it stands, begins: end unless set
  const Calm* size;
};

/// The two operands, parted by a comma, as the walk reads them; false without the comma.
template <bool Reporting>
bool takeTwo(Statement& s, Text& first, Text& second) {
  int end;
  first = operandAt<Reporting>(s.L, s.q, s.w.first, true, end);
  const int at = commaAt(s.L, end);
  if (at < 0) return false;
  second = operandAt<Reporting>(s.L, at, s.w.second, true, s.end);
  return true;
}

/// The one operand, as the walk reads it.
template <bool Reporting>
Text takeOne(Statement& s) {
  return operandAt<Reporting>(s.L, s.q, s.w.first, true, s.end);
}

/// Writes the blanks in front of the operands, as they stand, behind the mnemonic written.
char* blanksBehindMnemonic(Statement& s, char* o) {
  o = copy(o, s.L.b + s.mnemonicEnd, s.q - s.mnemonicEnd);
  s.mnemonicEnd = s.q;  // written
  return o;
}

/// MOV, XCH, ADDS, ... SKE: two data operands, whose kinds decide the size, written straight
/// behind the mnemonic in CALM's order (the first last, unless the row keeps NEC's order).
template <bool Reporting>
char* twoOperands(Statement& s, char* o) {
  Work& w = s.w;
  const Field first = field<Reporting>(w, s.L, s.q, w.first);
  const int comma = commaAt(s.L, first.end);
  if (comma < 0) return nullptr;
  const Field second = field<Reporting>(w, s.L, comma, w.second);
  s.end = second.end;
  static constexpr Calm kNone, kSkip("SKIP"), kUp(",LEQ0"), kDown(",LEQ15");
  const bool up = s.row.autoStep && second.key == keyOf("@HL+");
  const bool down = s.row.autoStep && second.key == keyOf("@HL-");
  // The size: the second operand's kind, else the first's.
  s.size = second.size != nullptr ? second.size : first.size != nullptr ? first.size : s.size;
  o = put(o, s.row.name);
  o = put(put(put(o, up || down ? kSkip : kNone), *s.size), up ? kUp : down ? kDown : s.row.cond);
  o = blanksBehindMnemonic(s, o);
  const Field& front = s.row.exchange ? first : second;
  const Field& back = s.row.exchange ? second : first;
  if (&front == &second && (up || down))
    o = put(o, up ? Calm("[MBS]+{HL+}") : Calm("[MBS]+{HL-}"));
  else if ((o = dataOperand<Reporting>(w, front, o)) == nullptr)
    return nullptr;
  o = put(o, ',');
  if (&back == &second && (up || down)) return put(o, up ? Calm("[MBS]+{HL+}") : Calm("[MBS]+{HL-}"));
  return dataOperand<Reporting>(w, back, o);
}

/// An operand of IN or OUT at o: a port gets its bank in front.
char* portOperand(const Text& x, char* o) {
  if (x.n >= 4 && keyOf(x, 4) == keyOf("PORT")) o = put(o, Calm("[MBS]+O_"));
  return copy(o, x);
}

/// IN, OUT: a port and a register or pair.
template <bool Reporting>
char* inOut(Statement& s, char* o) {
  Text first, second;
  if (!takeTwo<Reporting>(s, first, second)) return nullptr;
  if (keyOf(first) == keyOf("XA") || keyOf(second) == keyOf("XA")) s.size = &s.w.size8;
  o = blanksBehindMnemonic(s, put(put(o, s.row.name), *s.size));
  return portOperand(first, put(portOperand(second, o), ','));
}

/// INCS, DECS: a register, a pair or memory.
template <bool Reporting>
char* count(Statement& s, char* o) {
  const Text x = takeOne<Reporting>(s);
  const std::uint64_t key = keyOf(x);
  if (isPair(key)) s.size = &s.w.size8;
  o = put(put(put(o, s.row.name), *s.size), isPair(key) ? s.row.other : s.row.cond);
  o = blanksBehindMnemonic(s, o);
  if (isPair(key) || isRegister(key)) return copy(o, x);
  if (key == keyOf("@HL")) return put(o, Calm("[MBS]+{HL}"));
  return walk<Reporting>(x, put(o, Calm("[MBS]+")), s.w);
}

/// AND1, OR1, XOR1, MOV1: two bit operands.
template <bool Reporting>
char* bitLogic(Statement& s, char* o) {
  Text first, second;
  if (!takeTwo<Reporting>(s, first, second)) return nullptr;
  o = blanksBehindMnemonic(s, put(put(o, s.row.name), s.w.size1));
  o = bitLogicOperand<Reporting>(s.w, second, o);
  return o == nullptr ? nullptr : bitLogicOperand<Reporting>(s.w, first, put(o, ','));
}

/// SKT, SKF, SKTCLR, SET1, CLR1: a bit, or the carry.
template <bool Reporting>
char* bitTest(Statement& s, char* o) {
  const Text x = takeOne<Reporting>(s);
  if (isCarry(x)) {
    // The carry has mnemonics of its own and no operand; the blanks in front stay.
    if (s.row.nec == "SKT") return put(o, Calm("SKIP,CS"));
    return put(put(o, s.row.name), 'C');
  }
  o = blanksBehindMnemonic(s, put(put(put(o, s.row.name), s.w.size4), s.row.cond));
  return bitOperand<Reporting>(s.w, x, true, o);
}

/// The one operand of a branch or call.
template <bool Reporting>
char* transferTarget(Statement& s, const Text& x, char* o) {
  if (x.n == 0) {
    s.w.doubt = true;
    return o;
  }
  if (x.t[0] == '$' || x.t[0] == '!') {
    if (Reporting && general::mayMeanLocationCounter(std::string_view(x.t, static_cast<size_t>(x.n))))
      s.w.doubt = true;
    return walk<Reporting>(x.from(1), put(o, x.t[0] == '$' ? Calm("R5^") : s.row.cond), s.w);
  }
  const std::uint64_t key = keyOf(x);
  if (key == keyOf("PCDE")) return put(o, Calm("[PCmsb]+{DE}"));
  if (key == keyOf("PCXA")) return put(o, Calm("[PCmsb]+{XA}"));
  return walk<Reporting>(x, o, s.w);
}

/// Branches and calls, EI and DI, GETI, DS and ORG: one expression, behind the mnemonic.
template <bool Reporting>
char* oneExpression(Statement& s, char* o) {
  const Text x = takeOne<Reporting>(s);
  o = s.row.name.length > 0 ? put(o, s.row.name)
                            : copy(o, s.L.b + s.mnemonicStart, s.mnemonicEnd - s.mnemonicStart);
  o = blanksBehindMnemonic(s, o);
  if (s.row.form == Form::kTransfer) {
    o = transferTarget<Reporting>(s, x, o);
  } else if (s.row.form == Form::kImmediate) {
    if (x.n > 0) o = walk<Reporting>(x, put(o, '#'), s.w);
  } else {
    o = walk<Reporting>(x, o, s.w);
  }
  return o;
}

/// MOVT: a register pair and the table's address.
template <bool Reporting>
char* tableRead(Statement& s, char* o) {
  Text first, second;
  if (!takeTwo<Reporting>(s, first, second)) return nullptr;
  o = blanksBehindMnemonic(s, put(put(o, s.row.name), s.w.size8));
  const std::uint64_t secondKey = keyOf(second);
  if (secondKey == keyOf("@PCDE"))
    o = put(o, Calm("[PCmsb]+{DE}"));
  else if (secondKey == keyOf("@PCXA"))
    o = put(o, Calm("[PCmsb]+{XA}"));
  else
    o = copy(o, second);
  return copy(put(o, ','), first);
}

/// SEL: a memory or register bank.
template <bool Reporting>
char* bank(Statement& s, char* o) {
  Work& w = s.w;
  const Text x = takeOne<Reporting>(s);
  const char kind = x.n >= 3 ? x.at(0) : 0;
  const bool numbered = x.n >= 3 && x.at(1) == 'B' && (kind == 'M' || kind == 'R');
  o = put(o, s.row.name);
  if (numbered) o = put(o, kind == 'M' ? w.size4 : w.size2);
  o = put(blanksBehindMnemonic(s, o), '#');
  if (numbered) return put(put(copy(o, x.from(2)), ','), kind == 'M' ? Calm("MBS") : Calm("RBS"));
  w.doubt = true;  // no bank number
  return copy(put(put(o, '?'), ','), x);
}

/// PUBLIC's row: it becomes "; PUBLIC" (END, the other row of its form, becomes ".END").
inline bool isPublic(const Row& row) { return row.form == Form::kToEnd && row.name.bytes[0] == ';'; }

/// END, PUBLIC: renamed; the rest up to the comment stays, over character constants (an open
/// one is a fault). PUBLIC is doubtful (its names are not exported); when the word list has a
/// rule for it, the rule decides it (translateLine hands it to wordWithoutRow).
char* toEnd(Statement& s, char* o) {
  if (isPublic(s.row)) {
    if (s.w.publicRule) return nullptr;  // the word list's rule decides it
    s.w.doubt = true;                    // its names are not exported: noted where doubts are wanted
  }
  const char* const b = s.L.b;
  int p = s.q;
  while (!(cls(b[p]) & (kEnd | kSemi))) {
    if (b[p] == '\'') {
      if (cls(b[p + 1]) & kEnd) return nullptr;
      p += 2;
      if (b[p] == '\'') ++p;
    } else {
      ++p;
    }
  }
  s.rest = s.mnemonicEnd;
  s.mnemonicEnd = s.q = 0;
  s.end = p;
  return put(o, s.row.name);
}

/// A string item at p, 'text' with a quote inside doubled, written at o as an .ASCII line
/// without its end, the text in double quotes (one inside doubled). Returns where it ends
/// (behind its closing quote), or -1 when the line ends first.
int stringItem(const Line& L, int p, char*& o) {
  const char* const b = L.b;
  o = put(o, Calm("\t.ASCII\t\""));
  for (int k = p + 1; k < L.n; ++k) {
    const char c = b[k];
    if (c == '\'' && b[++k] != '\'') {  // (b[L.n] is the line's end)
      *o++ = '"';
      return k;
    }
    *o++ = c;
    if (c == '"') *o++ = '"';
  }
  return -1;
}

/// DB: expression items, each rewritten with the blanks behind it. A string (a quote, a byte
/// and a byte that is no quote) ends the line of the items in front of it (its label alone
/// when there are none) and gets an .ASCII line of its own; the items behind it go on a line
/// of .8 items, and a comment behind it on a line of its own.
template <bool Reporting>
char* dataList(Statement& s, char* o) {
  const char* const b = s.L.b;
  char* lineStart = o - s.mnemonicStart;  // the line begun: b[0..mnemonicStart) written
  o = blanksBehindMnemonic(s, put(o, s.row.name));
  char* itemsEnd = nullptr;  // behind the last item of the line begun
  bool behindString = false;
  int p = s.q;
  for (;;) {
    if (b[p] == '\'') {
      if (p + 1 >= s.L.n || b[p + 2] == '\'') return nullptr;  // a character constant, or a quote alone
      if (itemsEnd != nullptr) {
        o = put(put(itemsEnd, '\r'), '\n');
      } else {
        int label = behindString ? 0 : s.mnemonicStart;  // the label, without the blanks behind it
        while (label > 0 && isBlank(b[label - 1])) --label;
        o = lineStart + label;
        if (label > 0) o = put(put(o, '\r'), '\n');
      }
      const int end = stringItem(s.L, p, o);
      if (end < 0) return nullptr;
      p = skipBlanks(s.L, end);
      if (b[p] != ',') {
        s.end = p;  // the rest of the line is its comment, or nothing
        return b[p] == ';' ? put(put(put(o, '\r'), '\n'), '\t') : o;
      }
      lineStart = o = put(put(o, '\r'), '\n');
      o = put(o, Calm("\t.8\t"));
      itemsEnd = nullptr;
      behindString = true;
      p = skipBlanks(s.L, p + 1);
      continue;
    }
    int itemEnd;
    const Text x = operandAt<Reporting>(s.L, p, s.w.first, false, itemEnd);
    for (int k = p; !x.raw() && k < itemEnd; ++k)  // (an item walked where it lies holds no quote)
      if (b[k] == '\'') return nullptr;
    o = walk<Reporting>(x, o, s.w);
    if (o == nullptr) return nullptr;
    itemsEnd = o;
    if (b[itemEnd] != ',') {
      s.end = itemEnd;
      break;
    }
    p = skipBlanks(s.L, itemEnd + 1);
    o = copy(put(o, ','), b + itemEnd + 1, p - itemEnd - 1);
  }
  return o;
}

/// BASE: a radix word, or a name.
char* base(Statement& s, char* o) {
  const char* const b = s.L.b;
  const int q = s.q;
  const bool word = cls(b[q]) & kLetter;
  const int p = word ? identEnd(s.L, q) : q;
  s.end = p;
  o = blanksBehindMnemonic(s, put(o, s.row.name));
  if (!word) return o;
  const std::uint64_t key = p - q == 3 ? wordKeyAt(b + q, 3) : 0;
  if (key == keyOf("BIN")) return put(o, Calm("10'2"));
  if (key == keyOf("OCT")) return put(o, Calm("10'8"));
  if (key == keyOf("DEC")) return put(o, Calm("10'10"));
  if (key == keyOf("HEX")) return put(o, Calm("10'16"));
  for (int k = q; k < p && k < q + 32; ++k) *o++ = upperCased(b[k]);  // a name keeps 32 letters
  return o;
}

/// Writes the form of the statement's row at o (the line up to its mnemonic is written).
template <bool Reporting>
char* writeForm(Statement& s, char* o) {
  switch (s.row.form) {
    case Form::kTwo:
      return twoOperands<Reporting>(s, o);
    case Form::kInOut:
      return inOut<Reporting>(s, o);
    case Form::kCount:
      return count<Reporting>(s, o);
    case Form::kBitLogic:
      return bitLogic<Reporting>(s, o);
    case Form::kBitTest:
      return bitTest<Reporting>(s, o);
    case Form::kTransfer:
    case Form::kImmediate:
    case Form::kTable:
    case Form::kSingle:
      return oneExpression<Reporting>(s, o);
    case Form::kTableRead:
      return tableRead<Reporting>(s, o);
    case Form::kBank:
      return bank<Reporting>(s, o);
    case Form::kKeep:
      takeOne<Reporting>(s);
      s.rest = s.mnemonicEnd;
      s.mnemonicEnd = s.q = 0;
      return put(put(o, s.row.name), s.row.size == 8 ? s.w.size8 : s.w.size4);
    case Form::kDrop:
      takeOne<Reporting>(s);
      return put(o, s.row.name);
    case Form::kBare:
      if (s.row.name.length > 0) return put(o, s.row.name);
      return copy(o, s.L.b + s.mnemonicStart, s.mnemonicEnd - s.mnemonicStart);
    case Form::kToEnd:
      return toEnd(s, o);
    case Form::kData:
      return dataList<Reporting>(s, o);
    case Form::kBase:
      return base(s, o);
  }
  return nullptr;
}

/// The line from `from` to its end, then the line's end.
char* restOfLine(const Line& L, int from, char* o) {
  return put(put(copy(o, L.b + from, L.n - from), '\r'), '\n');
}

/// A definition (EQU, SET) or a segment's start (CSEG, DSEG, with a .LOC line for its address),
/// the name at 0..e, the word at q..f.
template <bool Reporting>
char* definition(const Line& L, int e, int q, int f, std::uint64_t word, char* o, Work& w) {
  const char* const b = L.b;
  const bool segment = word == keyOf("CSEG") || word == keyOf("DSEG");
  if (segment)
    o = put(copy(put(copy(o, b, e), ':'), b + e, q - e),
            word == keyOf("CSEG") ? Calm(".APC 0 ; CSEG") : Calm(".APC 1 ; DSEG"));
  else
    o = put(copy(o, b, q), word == keyOf("SET") ? Calm("==") : Calm("="));
  const int valueStart = skipBlanks(L, f);
  o = copy(o, b + f, valueStart - f);
  int valueEnd;
  const Text x = operandAt<Reporting>(L, valueStart, w.first, false, valueEnd);
  if (!statementEndsAt(L, valueEnd)) return nullptr;
  char* value = o;
  if (!segment || x.n > 0) {
    o = walk<Reporting>(x, o, w);
    if (o == nullptr) return nullptr;
  }
  // A segment's .LOC line: the address behind AT, or the value; none for a relocation attribute.
  const std::string_view address =
      segment ? general::segmentAddress({value, static_cast<size_t>(o - value)}) : std::string_view();
  const size_t addressFrom = address.empty() ? 0 : static_cast<size_t>(address.data() - value);
  o = restOfLine(L, valueEnd, o);
  if (!address.empty()) {
    o = put(o, Calm("\t.LOC\t"));
    std::memmove(o, value + addressFrom, address.size());
    o = put(put(o + address.size(), '\r'), '\n');
  }
  if (Reporting && w.doubt) return nullptr;
  return o;
}

/// The line as it stands, with its end.
char* asItStands(const Line& L, char* o) { return restOfLine(L, 0, o); }

// Words that have no row: decided by a rule of the word list, or left as written. Where the
// porting report or /W wants doubts, these statements are the general core's, which records
// them.

/// The n bytes of a word at p (name bytes), upper-cased, the first 32 kept (as a word is read),
/// into `into`, which takes up to 7 bytes more.
std::string_view upperWord(const char* p, int n, char (&into)[general::kIdentCapacity + 8]) {
  const int kept = std::min(n, general::kIdentCapacity);
  copyName(into, p, kept);
  return {into, static_cast<size_t>(kept)};
}

/// The statement as it stands, then under it the marker of error 46 at column (1-based), and
/// the fault on the console; word is the word the cause names (behindName: it stands behind a
/// name).
char* asItStandsWithFault(const Line& L, int column, Cause cause, std::string_view word, char* o, Work& w,
                          bool behindName = false) {
  char* const start = o;
  o = asItStands(L, o);
  for (int k = 0; k < column - 1; ++k) *o++ = L.b[k] == '\t' ? '\t' : ' ';
  o = put(o, Calm("^ 46\r\n"));
  ++w.st->errCount;
  // The console shows the statement and its marker as the output has them.
  general::writeErrorReportLines(*w.st, {start, static_cast<size_t>(o - start)}, column, 46, cause, word,
                                 behindName);
  if (w.st->console->room() < w.consoleRoom) w.roomEnd = start;  // reserved again before the next line
  return o;
}

/// A word left as written, at column with more than a comment behind it: its cause, a typo's
/// only where /L shows it.
Cause leftWordCause(std::string_view word, const Work& w, bool behindName = false) {
  return w.st->locatedReports && !vocabulary::likelyMeant(word, behindName).empty()
             ? Cause::kLikelyTypo
             : Cause::kUntranslatedWord;
}

/// The values behind a rule's word, from p (no quote among them): each rewritten as an
/// expression, the comma and the blanks behind it kept; then the rest of the line. nullptr
/// where the walk gives up.
char* ruleValues(const Line& L, int p, char* o, Work& w) {
  const char* const b = L.b;
  for (;;) {
    int itemEnd;
    const Text x = operandAt<false>(L, p, w.first, false, itemEnd);
    o = walk<false>(x, o, w);
    if (o == nullptr) return nullptr;
    if (b[itemEnd] != ',') return restOfLine(L, itemEnd, o);
    p = skipBlanks(L, itemEnd + 1);
    o = copy(put(o, ','), b + itemEnd + 1, p - itemEnd - 1);
  }
}

/// What a word list's rule makes of the statement whose word lies at ws..we; nullptr for the
/// general core (a file's name, names, bits, a quote among the values).
char* applyRule(const words::WordRule& rule, const Line& L, int ws, int we, char* o, Work& w) {
  using Action = words::WordRule::Action;
  using Operands = words::WordRule::Operands;
  if (rule.action == Action::kKeep) return asItStands(L, o);
  if (rule.action == Action::kComment) return asItStands(L, put(o, ';'));
  const bool expressions = rule.operands == Operands::kExpressions;
  if (!expressions && rule.operands != Operands::kAsWritten) return nullptr;
  const int q = skipBlanks(L, we);
  if (expressions && !(cls(L.b[q]) & (kEnd | kSemi)) && std::memchr(L.b + q, '\'', L.n - q) != nullptr)
    return nullptr;
  o = copy(o, L.b, ws);
  std::memcpy(o, rule.replacement.data(), rule.replacement.size());
  o += rule.replacement.size();
  if (!expressions || (cls(L.b[q]) & (kEnd | kSemi))) return restOfLine(L, we, o);
  return ruleValues(L, q, copy(o, L.b + we, q - we), w);
}

/// The rule of the word of n bytes at p (name bytes, or "$" and name bytes), or nullptr: a word
/// of up to 8 bytes found by its key, a longer one by its first `kept` bytes (as it is read).
const words::WordRule* ruleOf(const words::WordList& words, const char* p, int n,
                              int kept = general::kIdentCapacity) {
  if (n <= 8) return words.findKey(wordKeyAt(p, n), n);
  char bytes[general::kIdentCapacity + 9];
  kept = std::min(n, kept);
  copyName(bytes, p, kept);  // "$" stays as it is
  return words.find({bytes, static_cast<size_t>(kept)});
}

/// A statement whose word (ws..we, q behind the blanks that follow it) has no row: decided by
/// its rule, or by the rule of a directive written behind it when it stands first (NAME BIT
/// 20H.0), unless the word is one that no name stands in front of (EXTRN); else left as
/// written, with error 46 when more than a comment follows the word, named by the directive
/// behind it where that is one of NEC's that define a name, or a typo of one (DEBNCE EUQ 4).
[[gnu::noinline]] char* wordWithoutRow(const Line& L, int ws, int we, int q, bool standsFirst, char* o,
                                       Work& w) {
  const char* const b = L.b;
  const words::WordList* words = w.st->words;
  const words::WordRule* nameRule = words != nullptr ? ruleOf(*words, b + ws, we - ws) : nullptr;
  if (standsFirst && (cls(b[q]) & kLetter)) {
    // A directive behind the name it defines: a whole word, a blank, a comment or the end behind it.
    const int e = identEnd(L, q + 1);
    if (cls(b[e]) & (kBlank | kEnd | kSemi)) {
      const words::WordRule* rule = words != nullptr ? ruleOf(*words, b + q, e - q) : nullptr;
      char directiveBytes[general::kIdentCapacity + 8];
      const std::string_view directive =
          rule == nullptr ? upperWord(b + q, e - q, directiveBytes) : std::string_view();
      // A typo of such a directive comes before the name's rule.
      const bool named = rule == nullptr && (vocabulary::definesNameInFront(directive)
                                                 ? nameRule == nullptr
                                                 : !vocabulary::likelyMeant(directive, true).empty());
      if ((rule != nullptr || named) &&
          !(we - ws <= 8 && vocabulary::neverBehindName(wordKeyAt(b + ws, we - ws)))) {
        if (rule != nullptr) return applyRule(*rule, L, q, e, o, w);
        return asItStandsWithFault(L, q + 1, leftWordCause(directive, w, true), directive, o, w, true);
      }
    }
  }
  if (nameRule != nullptr) return applyRule(*nameRule, L, ws, we, o, w);
  if (cls(b[q]) & (kEnd | kSemi)) return asItStands(L, o);
  char name[general::kIdentCapacity + 8];
  const std::string_view word = upperWord(b + ws, we - ws, name);
  return asItStandsWithFault(L, q + 1, leftWordCause(word, w), word, o, w);
}

/// A control line ("$" and its word at i): decided by the word's rule, else error 46 at the "$".
[[gnu::noinline]] char* controlLine(const Line& L, int i, char* o, Work& w) {
  const char* const b = L.b;
  if (w.st->words != nullptr && (cls(b[i + 1]) & kLetter)) {
    const int e = identEnd(L, i + 2);
    // The word's first 32 bytes are read, behind the "$".
    if (const words::WordRule* rule = ruleOf(*w.st->words, b + i, e - i, general::kIdentCapacity + 1))
      return applyRule(*rule, L, i, e, o, w);
  }
  return asItStandsWithFault(L, i + 1, Cause::kControlLine, {}, o, w);
}

}  // namespace

template <bool Reporting>
char* translateLine(const Line& L, int i, char* o, Work& w) {
  const char* const b = L.b;
  w.statement = false;
  w.doubt = false;
  const unsigned char first = cls(b[i]);
  if (first & (kEnd | kSemi)) return asItStands(L, o);  // empty, blank or a comment
  w.statement = true;
  if (!(first & kLetter))
    return !Reporting && b[i] == '$' ? controlLine(L, i, o, w) : nullptr;  // a fault, or decided
  const int e = identEnd(L, i + 1);
  int mnemonicStart = i;
  int mnemonicEnd = e;
  int q;  // where the operands start
  if (b[e] == ':') {
    q = skipBlanks(L, e + 1);
    if (!(cls(b[q]) & kLetter)) {
      if (!(cls(b[q]) & (kEnd | kSemi))) return nullptr;
      return asItStands(L, o);  // a label alone
    }
    mnemonicStart = q;
    mnemonicEnd = identEnd(L, q + 1);
    q = skipBlanks(L, mnemonicEnd);
  } else {
    q = skipBlanks(L, e);
    // A second word EQU, SET, CSEG or DSEG: a definition or a segment start.
    const int f = identEnd(L, q);
    const std::uint64_t second = f - q == 3 || f - q == 4 ? wordKeyAt(b + q, f - q) : 0;
    if (second == keyOf("EQU") || second == keyOf("SET") || second == keyOf("CSEG") ||
        second == keyOf("DSEG"))
      return definition<Reporting>(L, e, q, f, second, o, w);
  }
  // The mnemonic: one probe on its key.
  const Row* row = mnemonicEnd - mnemonicStart <= 6
                       ? findRow(wordKeyAt(b + mnemonicStart, mnemonicEnd - mnemonicStart))
                       : nullptr;
  if (row == nullptr) {
    // Left as written, or decided by the word list.
    if (Reporting) return nullptr;
    return wordWithoutRow(L, mnemonicStart, mnemonicEnd, q, mnemonicStart == i, o, w);
  }
  char* const start = o;
  o = copy(o, b, mnemonicStart);
  // What replaces the mnemonic, then the blanks behind it, then the operand field up to `end`.
  Statement s{L, w, *row, mnemonicStart, mnemonicEnd, q, q, -1, &w.size4};
  o = writeForm<Reporting>(s, o);
  if (o == nullptr) {
    // PUBLIC, when the word list has a rule for it, is the rule's.
    if (!Reporting && w.publicRule && isPublic(*row))
      return wordWithoutRow(L, mnemonicStart, mnemonicEnd, q, false, start, w);
    return nullptr;
  }
  if (!statementEndsAt(L, s.end)) return nullptr;
  if (Reporting && w.doubt) return nullptr;
  o = blanksBehindMnemonic(s, o);  // when the form has not written them
  const int rest = s.rest < 0 ? s.end : s.rest;
  o = copy(o, b + rest, L.n - rest);
  return put(put(o, '\r'), '\n');
}

template char* translateLine<false>(const Line&, int, char*, Work&);
template char* translateLine<true>(const Line&, int, char*, Work&);

}  // namespace kestravo::fast
