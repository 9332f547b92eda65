#include "general/bit_operand.h"
#include "general/console_report.h"
#include "general/expression.h"
#include "general/rewriters.h"
#include "general/scanner.h"

namespace kestravo::general {

namespace {

/// A string item: a quote with more than the line's end behind it, whose text (up to the next
/// quote that is not doubled, a doubled quote one quote of it) is not one byte closed by a
/// quote: that is a character constant, 'A', or '''' for the quote itself.
bool stringItemAt(const TranslatorState& st, int p) {
  if (charAt(st, p) != '\'' || charAt(st, p + 1) == kCR) return false;
  int bytes = 0;
  for (int k = p + 1;; ++k, ++bytes) {
    const char c = charAt(st, k);
    if (c == kCR) return true;
    if (c == '\'') {
      if (charAt(st, k + 1) != '\'') return bytes != 1;
      ++k;
    }
  }
}

/// Writes one line of the statement buffer's bytes from..to (inclusive) to the output.
void writeStatementPart(TranslatorState& st, int from, int to) {
  st.outFile->writeLine(st.line.slice(from, to - from + 1));
}

/// Puts the converted operand back from start; pos ends behind it.
void rewriteOperandInPlace(TranslatorState& st) {
  const int start = st.pos;
  takeOperand(st);
  rewriteExpression(st.operand);
  replaceOperandField(st, start);
}

}  // namespace

void translateDataList(TranslatorState& st) {
  st.blankEndsOperand = false;
  int mark = st.pos;
  bool itemsPending = false;
  bool statementRebuilt = false;  // line holds a continuation statement, no longer the source's
  for (;;) {
    if (stringItemAt(st, st.pos)) {
      noteOperandColumn(st, sourceColumn(st, st.pos));
      // The text runs to the next quote that is not doubled, or the end of the line; a
      // doubled quote is one quote of the text, a double quote is doubled.
      Text& text = st.scratch;
      text.clear();
      int p = st.pos + 1;
      for (char c = charAt(st, p); c != kCR; c = charAt(st, ++p)) {
        if (c == '\'') {
          if (charAt(st, p + 1) != '\'') break;
          ++p;
        }
        text.append(c);
        if (c == '"') text.append('"');
      }
      if (charAt(st, p) == kCR)
        noteDoubt(kestravo::Doubt::kUnclosedString, text.view(), sourceColumn(st, st.pos));
      if (itemsPending) {
        if (charAt(st, mark) == ',') --mark;
        writeStatementPart(st, 1, mark);
      } else if (!statementRebuilt) {
        // Nothing of the statement has been written: keep its label on a line of its own.
        int labelEnd = st.identStart - 1;
        while (labelEnd > 0 && inClass(st.line.at(labelEnd), kBlankByte)) --labelEnd;
        if (labelEnd > 0) writeStatementPart(st, 1, labelEnd);
      }
      itemsPending = false;
      OutputBuffer& out = *st.outFile;
      out.write("\t.ASCII\t\"");
      out.write(text.view());
      out.writeLine("\"");
      const int end = charAt(st, p) == '\'' ? p : p - 1;
      st.line.erase(1, end);
      st.line.insert(1, "\t.8\t");
      statementRebuilt = true;
      st.pos = 5;
      mark = 5;
      if (!acceptComma(st)) {
        st.blankEndsOperand = true;
        st.copyLine = false;
        if (charAt(st, st.pos) == ';') {
          // The statement is not written: its comment gets a line of its own.
          st.outFile->write("\t");
          writeStatementPart(st, st.pos, st.line.length() - 1);
        }
        return;
      }
      st.line.erase(mark, st.pos - mark);
      st.pos = mark;
    } else {
      rewriteOperandInPlace(st);
      mark = st.pos;
      itemsPending = true;
      if (!acceptComma(st)) {
        st.blankEndsOperand = true;
        return;
      }
    }
  }
}

void rewriteSingleExpression(TranslatorState& st) { rewriteOperandInPlace(st); }

void rewriteExpressionList(TranslatorState& st) {
  st.blankEndsOperand = false;
  do {
    rewriteOperandInPlace(st);
  } while (acceptComma(st));
  st.blankEndsOperand = true;
}

namespace {

/// NEC's type wrappers of a list of names, CODE (A, B), by their words' keys.
bool isNameWrapper(std::uint64_t key) {
  return key == wordKey("CODE") || key == wordKey("DATA") || key == wordKey("BIT") ||
         key == wordKey("NUMBER");
}

/// Appends one name of a list, bytes from..to of the statement (blanks around it taken off),
/// upper-cased and rewritten as an expression, to names; a comma in front of all but the
/// first. False for an empty one.
bool appendName(TranslatorState& st, int from, int to, Text& names) {
  to = endBeforeBlanks(st, from, to);
  from = startAfterBlanks(st, from, to);
  if (from == to) return false;
  noteOperandColumn(st, sourceColumn(st, from));
  Text& name = st.operand;
  name.assign(st.line.slice(from, to - from));
  name.upperCase();
  rewriteExpression(name);
  if (!names.empty()) names.append(",");
  names.append(name.view());
  return true;
}

}  // namespace

void rewriteNameList(TranslatorState& st) {
  const int start = st.pos;
  int end = start;  // the statement's end: its comment or its CR
  while (!inClass(charAt(st, end), kStatementEndByte)) {
    if (charAt(st, end) == '\'') {  // a quote: no list of names
      rewriteExpressionList(st);
      return;
    }
    ++end;
  }
  Text& names = st.scratch;
  names.clear();
  const int taken = st.operandsTaken;
  for (int p = start;;) {
    p = startAfterBlanks(st, p, end);
    // A wrapper: its word, blanks, "(" names ")".
    int q = p;
    while (q < end && inClass(charAt(st, q), kIdentByte)) ++q;
    const int open = startAfterBlanks(st, q, end);
    bool whole = true;
    if (charAt(st, open) == '(' && isNameWrapper(identifierKeyAt(st, p))) {
      int close = open + 1;
      while (close < end && charAt(st, close) != ')') ++close;
      if (close == end) whole = false;  // not closed
      for (int from = open + 1; whole;) {
        int to = from;
        while (to < close && charAt(st, to) != ',') ++to;
        whole = appendName(st, from, to, names);
        if (to == close) break;
        from = to + 1;
      }
      p = close + 1;
    } else {
      int to = p;
      while (to < end && charAt(st, to) != ',') ++to;
      whole = appendName(st, p, to, names);
      p = to;
    }
    p = startAfterBlanks(st, p, end);
    if (!whole || (p < end && charAt(st, p) != ',')) {
      // Not a list of names: rewritten as a list of expressions.
      st.operandsTaken = taken;
      st.pos = start;
      rewriteExpressionList(st);
      return;
    }
    if (p == end) break;
    ++p;
  }
  st.line.replace(start, end - start, names.view());
  st.pos = start + names.length();
}

void rewriteBitValueList(TranslatorState& st) {
  st.blankEndsOperand = false;
  do {
    const int start = st.pos;
    takeOperand(st);
    Text& value = st.operand;
    const int length = value.length();
    const bool hPlus = value.startsWith("@H+");
    const bool atL = length >= 3 && value.slice(length - 2, 3) == ".@L";
    if (hPlus || atL) {
      // A bit of an instruction, not a value: as written.
      noteDoubt(kestravo::Doubt::kBitByRegister, value.view());
      continue;
    }
    if (value.find(".") != 0)
      convertBitOperand(value, false, st.scratch);
    else
      rewriteExpression(value);
    replaceOperandField(st, start);
  } while (acceptComma(st));
  st.blankEndsOperand = true;
}

void rewriteBaseDirective(TranslatorState& st) {
  readIdentifier(st);
  const int start = st.identStart;
  const std::uint64_t keyword = st.ident.key();
  if (keyword == wordKey("BIN"))
    st.operand.assign("10'2");
  else if (keyword == wordKey("OCT"))
    st.operand.assign("10'8");
  else if (keyword == wordKey("DEC"))
    st.operand.assign("10'10");
  else if (keyword == wordKey("HEX"))
    st.operand.assign("10'16");
  else
    st.operand.assign(st.ident.view());
  replaceOperandField(st, start);
}

}  // namespace kestravo::general
