#include "general/expression.h"

namespace kestravo::general {

namespace {

constexpr char kEndMark = '\r';

/// The byte at p; the position behind the end reads as a CR.
char at(const Text& t, int p) { return p >= 1 && p <= t.length() ? t.at(p) : kEndMark; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }
bool isNumberFollower(char c) { return isHexDigit(c) || c == 'H' || c == 'O' || c == 'Q' || c == 'X'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isWordChar(char c) { return isLetter(c) || isDigit(c) || c == '?' || c == '_'; }
bool isNameChar(char c) { return isDigit(c) || isLetter(c) || (c >= 'a' && c <= 'z'); }

bool isBaseDigit(char c, int base) {
  switch (base) {
    case 2:
      return c == '0' || c == '1';
    case 8:
      return c >= '0' && c <= '7';
    case 10:
      return isDigit(c);
    default:
      return isHexDigit(c);
  }
}

thread_local ExpressionNote* watched = nullptr;

/// A byte that no expression holds outside a character constant.
bool isStray(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c)) return false;
  for (char allowed : std::string_view("?_.+-*/() \t$'"))
    if (c == allowed) return false;
  return true;
}

/// One left-to-right walk over the text; i is the next position to examine.
class Walk {
 public:
  explicit Walk(Text& text) : t_(text) {}

  /// True when the walk met a point: NEC's bit notation, where no bit operand takes it apart.
  bool pointFound = false;

  void run(int from) {
    int i = from;
    while (i <= t_.length()) {
      const int start = i;
      const char c = t_.at(start);
      const char follower = at(t_, start + 1);
      if (watched != nullptr && !watched->strayFound && isStray(c)) {
        watched->strayFound = true;
        watched->stray = c;
      }
      pointFound = pointFound || c == '.';
      if (isDigit(c))
        i = number(start);
      else if (c == '\'' && follower == '\'' && at(t_, start + 2) == '\'' && at(t_, start + 3) == '\'')
        i = quoteConstant(start);
      else if (c == '\'')
        i = characterConstant(start);
      // A letter and a word character begin a word that is passed over whole (operators
      // aside): two letters, or a name of one letter and digits such as R1B, which is no number.
      else if (isLetter(c) && isWordChar(follower))
        i = word(start);
      else if (c == '$')
        i = locationCounter(start, follower);
      else if (follower == '\'')
        i = prefixedNumber(start, c);
      else
        i = start + 1;
    }
  }

 private:
  /// A number with a base suffix becomes base' and its digits.
  int number(int start) {
    int base = 2;
    int i = start;
    for (;;) {
      const char d = at(t_, i);
      if (!isHexDigit(d)) break;
      if (d == 'B' && base <= 2 && !isNumberFollower(at(t_, i + 1))) break;
      if (d == 'D' && base <= 10 && !isNumberFollower(at(t_, i + 1))) break;
      if (d >= 'A')
        base = 16;
      else if (d >= '8' && base < 10)
        base = 10;
      else if (d >= '2' && base < 8)
        base = 8;
      ++i;
    }
    const char d = at(t_, i);
    if (d == 'B' && base <= 2) return suffix(start, i, "2'");
    if ((d == 'O' || d == 'Q') && base <= 8) return suffix(start, i, "8'");
    if (d == 'D' && base <= 10) return suffix(start, i, "10'");
    if (d == 'H' || d == 'X') {
      const int digits = i - start;
      int next = suffix(start, i, "16'");
      if (digits >= 2 && t_.at(start + 3) == '0') {
        t_.erase(start + 3, 1);  // one leading zero only
        --next;
      }
      return next;
    }
    return i;
  }

  /// Deletes the suffix at i and puts the base prefix in front of the digits at start.
  int suffix(int start, int i, std::string_view prefix) {
    t_.erase(i, 1);
    t_.insert(start, prefix);
    return i + static_cast<int>(prefix.size());
  }

  /// '''' (a quote, doubled) becomes "'".
  int quoteConstant(int start) {
    t_.replace(start, 4, "\"'\"");
    return start + 3;
  }

  /// 'c' becomes "c"; a double quote inside is doubled.
  int characterConstant(int start) {
    t_.set(start, '"');
    if (start + 2 <= t_.length()) t_.set(start + 2, '"');
    if (at(t_, start + 1) == '"') {
      t_.insert(start + 2, "\"");
      return start + 4;
    }
    return start + 3;
  }

  int word(int start) {
    // The word, upper-cased, as a wordKey; no keyword is longer than four letters.
    std::uint64_t key = 0;
    int end = start;
    for (char c; end <= t_.length() && isWordChar(c = upperCased(t_.at(end))); ++end)
      key = key << 8 | static_cast<unsigned char>(c);
    const int i = end;
    const int length = end - start;
    if (length > 4) return i;
    if (key == wordKey("HIGH")) {
      t_.erase(start, 3);
      t_.set(start, '(');
      t_.append(") SHR 8");
      return i - 3;
    }
    if (key == wordKey("LOW")) {
      t_.erase(start, 2);
      t_.set(start, '(');
      t_.append(") AND H'FF");
      return i - 2;
    }
    if (key == wordKey("SHL") || key == wordKey("SHR")) {
      t_.insert(start, ".");
      t_.set(start + 2, static_cast<char>(key & 0xFF));  // .SHL -> .SL. and .SHR -> .SR.
      t_.set(start + 3, '.');
      return i + 1;
    }
    if (key == wordKey("MOD") || key == wordKey("NOT") || key == wordKey("AND") || key == wordKey("XOR") ||
        key == wordKey("OR")) {
      t_.insert(start, ".");
      t_.insert(start + 1 + length, ".");
      return i + 2;
    }
    return i;
  }

  /// $ alone becomes APC.
  int locationCounter(int start, char follower) {
    if (isNameChar(follower)) return start + 1;
    t_.set(start, 'A');
    t_.insert(start + 1, "PC");
    return start + 3;
  }

  /// H'.., X'.., D'.., O'.., Q'.. and B'.. get the CALM base in place of the letter.
  int prefixedNumber(int start, char c) {
    const char e = upperCased(at(t_, start + 2));
    int base = 0;
    if ((c == 'H' || c == 'X') && isHexDigit(e)) {
      t_.set(start, '1');
      t_.insert(start + 1, "6");
      base = 16;
    } else if (c == 'D' && isDigit(e)) {
      t_.set(start, '1');
      t_.insert(start + 1, "0");
      base = 10;
    } else if ((c == 'O' || c == 'Q') && e >= '0' && e <= '7') {
      t_.set(start, '8');
      base = 8;
    } else if (c == 'B' && (e == '0' || e == '1')) {
      t_.set(start, '2');
      base = 2;
    } else {
      return start + 1;
    }
    int i = start + (base >= 10 ? 2 : 1);  // on the quote
    do {
      ++i;
    } while (i <= t_.length() && isBaseDigit(upperCased(t_.at(i)), base));
    return i;
  }

  Text& t_;
};

}  // namespace

void watchExpressions(ExpressionNote* note) { watched = note; }

void noteDoubt(kestravo::Doubt doubt, std::string_view text, int column) {
  if (watched == nullptr || watched->doubt != kestravo::Doubt::kNone) return;
  watched->doubt = doubt;
  watched->column = column != 0 ? column : watched->state != nullptr ? watched->state->operandColumn : 1;
  watched->expression.assign(text);
}

void noteStrayByte(char stray, std::string_view text, int column) {
  if (watched == nullptr || watched->doubt != kestravo::Doubt::kNone) return;
  watched->stray = stray;
  noteDoubt(kestravo::Doubt::kStrayByte, text, column);
}

void noteMissingExpression() { noteDoubt(kestravo::Doubt::kEmpty, {}); }

bool mayMeanLocationCounter(std::string_view target) {
  if (target.empty() || target[0] != '$') return false;
  const char next = target.size() >= 2 ? target[1] : '\r';
  return next == '\r' || next == '+' || next == '-' || next == '*' || next == '/';
}

bool endsInOperator(std::string_view t) {
  if (t.empty()) return false;
  const size_t n = t.size();
  const char last = t[n - 1];
  // The byte of an open constant ('+) is no operator.
  if (n >= 2 && t[n - 2] == '\'') return false;
  if (last == '+' || last == '-' || last == '*' || last == '/' || last == '(') return true;
  if (!isWordChar(last)) return false;
  size_t begin = n - 1;
  while (begin > 0 && isWordChar(t[begin - 1])) --begin;
  const size_t length = n - begin;
  if (length < 2 || length > 4) return false;
  // Behind a quote, a "$" or a point the word is a number's digits or a name's part.
  if (begin > 0 && (t[begin - 1] == '\'' || t[begin - 1] == '$' || t[begin - 1] == '.')) return false;
  const std::uint64_t key = wordKey(t.substr(begin));
  return key == wordKey("AND") || key == wordKey("OR") || key == wordKey("XOR") || key == wordKey("MOD") ||
         key == wordKey("SHL") || key == wordKey("SHR") || key == wordKey("NOT") || key == wordKey("HIGH") ||
         key == wordKey("LOW");
}

namespace {

void rewrite(Text& text, int from, bool bitPart) {
  if (from > text.length()) {
    noteMissingExpression();
    return;
  }
  const bool trailingOperator =
      watched != nullptr && endsInOperator(text.view().substr(static_cast<size_t>(from - 1)));
  Walk walk(text);
  walk.run(from);
  if (watched == nullptr || watched->doubt != kestravo::Doubt::kNone) return;
  const std::string_view rewritten = text.view().substr(static_cast<size_t>(from - 1));
  if (watched->strayFound) {
    const char c = watched->stray;
    noteDoubt(c == '#'   ? kestravo::Doubt::kImmediateSign
              : c == '@' ? kestravo::Doubt::kAtSign
                         : kestravo::Doubt::kStrayByte,
              rewritten);
  } else if (walk.pointFound && !bitPart) {
    noteDoubt(kestravo::Doubt::kBitNotation, rewritten);
  } else if (trailingOperator) {
    noteDoubt(kestravo::Doubt::kTrailingOperator, rewritten);
  }
}

}  // namespace

void rewriteExpression(Text& text, int from) { rewrite(text, from, false); }

void rewriteBitPart(Text& text) { rewrite(text, 1, true); }

}  // namespace kestravo::general
