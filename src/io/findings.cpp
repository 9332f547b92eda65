/*
 * Packs findings into byte records, unpacks them again, and puts their codes into words for
 * messages. A record is a fixed head followed by the texts without any separators, so writing and
 * reading must keep the same text order and rely on the sizes in the head. The head is stored as
 * raw memory, padding included, so its layout is that of the running build.
 */
#include "io/findings.h"

#include <cstring>

namespace kestravo {

namespace {

/// The fixed part of a record; the texts follow it in this order.
struct RecordHead {
  // Readers step to the next record by this number, so it must cover the head and all six texts.
  std::uint32_t size;  ///< the whole record
  std::uint32_t outputSize;
  std::int64_t line;
  std::uint16_t errNo;
  std::uint16_t errCol;
  std::uint16_t sourceCol;
  std::uint16_t doubtCol;
  // This and the other 16-bit sizes limit their texts to 65535 bytes; only the output has a 32-bit
  // size.
  std::uint16_t sourceSize;
  std::uint16_t wordSize;
  std::uint16_t expressionSize;
  std::uint16_t errLineSize;
  std::uint16_t ruleWordSize;
  std::uint32_t ruleLine;
  std::uint8_t doubt;
  std::uint8_t cause;
  char stray;
};

}  // namespace

void writeFinding(OutputBuffer& out, const Finding& f) {
  RecordHead head{};
  head.outputSize = static_cast<std::uint32_t>(f.output.size());
  head.line = f.line;
  head.errNo = static_cast<std::uint16_t>(f.errNo);
  head.errCol = static_cast<std::uint16_t>(f.errCol);
  head.sourceCol = static_cast<std::uint16_t>(f.sourceCol);
  head.doubtCol = static_cast<std::uint16_t>(f.doubtCol);
  head.cause = static_cast<std::uint8_t>(f.cause);
  head.sourceSize = static_cast<std::uint16_t>(f.source.size());
  head.wordSize = static_cast<std::uint16_t>(f.word.size());
  head.expressionSize = static_cast<std::uint16_t>(f.expression.size());
  head.errLineSize = static_cast<std::uint16_t>(f.errLine.size());
  head.ruleWordSize = static_cast<std::uint16_t>(f.ruleWord.size());
  head.ruleLine = static_cast<std::uint32_t>(f.ruleLine);
  head.doubt = static_cast<std::uint8_t>(f.doubt);
  head.stray = f.stray;
  // With an output of 10 bytes, a word of 3 and the other texts empty, this is sizeof head + 13.
  head.size = static_cast<std::uint32_t>(sizeof head + f.output.size() + f.source.size() + f.word.size() +
                                         f.expression.size() + f.errLine.size() + f.ruleWord.size());
  out.write(std::string_view(reinterpret_cast<const char*>(&head), sizeof head));
  out.write(f.output);
  out.write(f.source);
  out.write(f.word);
  out.write(f.expression);
  out.write(f.errLine);
  out.write(f.ruleWord);
}

// Takes one record off the front of bytes. On false both arguments are unchanged; on true the
// texts in f are views into the same memory, which must outlive them.
bool readFinding(std::string_view& bytes, Finding& f) {
  RecordHead head;
  if (bytes.size() < sizeof head) return false;
  // Copied out rather than read in place, since the texts of earlier records can leave this one at
  // an unaligned address.
  std::memcpy(&head, bytes.data(), sizeof head);
  // A size below the head's is refused as well: a size of 0 would leave bytes where it is, and a
  // loop over the records would never end.
  if (head.size < sizeof head || bytes.size() < head.size) return false;
  size_t at = sizeof head;
  // Each call starts where the last one stopped, so the calls below must follow the order in which
  // writeFinding wrote the texts.
  const auto take = [&](size_t size) {
    const std::string_view text = bytes.substr(at, size);
    at += size;
    return text;
  };
  f.line = head.line;
  f.errNo = head.errNo;
  f.errCol = head.errCol;
  f.sourceCol = head.sourceCol;
  f.doubtCol = head.doubtCol;
  f.cause = static_cast<Cause>(head.cause);
  f.doubt = static_cast<Doubt>(head.doubt);
  f.stray = head.stray;
  f.output = take(head.outputSize);
  f.source = take(head.sourceSize);
  f.word = take(head.wordSize);
  f.expression = take(head.expressionSize);
  f.errLine = take(head.errLineSize);
  f.ruleWord = take(head.ruleWordSize);
  f.ruleLine = head.ruleLine;
  bytes.remove_prefix(head.size);
  return true;
}

// A doubt without a case of its own gives an empty text.
std::string_view doubtText(Doubt doubt) {
  switch (doubt) {
    case Doubt::kEmpty:
      return "no expression where a value or an address belongs";
    case Doubt::kImmediateSign:
      return "a \"#\" inside an expression";
    case Doubt::kAtSign:
      return "an \"@\" inside an expression";
    case Doubt::kStrayByte:
      return "a byte that no expression holds";
    case Doubt::kShortBranchPrefix:
      return "\"$\" is read as the short-branch prefix; if the location counter is meant, write APC in its place";
    case Doubt::kRelocationAttribute:
      return "a relocation attribute, not an address: the segment's .LOC goes to a name of that spelling";
    case Doubt::kBitNotation:
      return "NEC bit notation left in a value: CALM writes a bit as address:#bit where it is used";
    case Doubt::kUnclosedString:
      return "the string has no closing quote: it takes the rest of the line, commas and all";
    case Doubt::kNoBank:
      return "no bank number: SEL takes MB or RB and the bank's number (MB3, RB1)";
    case Doubt::kTrailingOperator:
      return "the expression ends in an operator: an operand is missing behind it";
    default:
      return "";
  }
}

// Joins the doubt's text, the stray byte where there is one, and the expression. A stray ";" in
// "A;B" adds (";") and then ": A;B".
std::string doubtMessage(const Finding& f) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string text(doubtText(f.doubt));
  if (f.doubt == Doubt::kStrayByte) {
    // Made unsigned because char may be signed: a byte such as E9 would otherwise be negative and
    // give a wrong index into the digits. Printable ASCII is shown in quotes, the rest as two hex
    // digits, so 1A becomes (byte 1A).
    const unsigned char c = static_cast<unsigned char>(f.stray);
    if (c >= 0x20 && c < 0x7F)
      text.append(" (\"").append(1, f.stray).append("\")");
    else
      text.append(" (byte ").append(1, kHexDigits[c >> 4]).append(1, kHexDigits[c & 15]).append(")");
  }
  if (!f.expression.empty()) text.append(": ").append(f.expression);
  return text;
}

namespace {

/// A cause's text: the first word left as written goes in front of `after` where `word` is set.
struct CauseText {
  // Set for the untranslated word alone, whose text therefore begins with a blank: "FOO" gives
  // "FOO is not translated: ...".
  bool word;
  std::string_view after;
};

// The one place that holds the wording, so the string and the written form cannot differ. A cause
// without a case gives no text at all.
CauseText causeParts(Cause cause) {
  switch (cause) {
    case Cause::kUntranslatedWord:
      return {true, " is not translated: the statement is left as written, and its operands are not read"};
    case Cause::kBlankEndsOperand:
      return {false, "a blank ends an operand, so what stands behind it is left over; write the operand without blanks"};
    case Cause::kNameStart:
      return {false, "a name begins with \"?\", \"_\" or \"@\": only a name that begins with a letter is read as a label or a word"};
    case Cause::kControlLine:
      return {false, "a control line (\"$\" in front of its word) is not translated"};
    case Cause::kNoMnemonic:
      return {false, "no mnemonic or directive where the statement's first word belongs"};
    case Cause::kExtraText:
      return {false, "more than the statement takes: only a comment may follow its operands"};
    case Cause::kMissingSecondOperand:
      return {false, "the second operand is missing"};
    case Cause::kMissingComma:
      return {false, "the operands must be parted by a comma"};
    case Cause::kOpenConstant:
      return {false, "a quote opens a character constant, and the line ends in it"};
    default:
      return {false, {}};
  }
}

}  // namespace

std::string causeText(Cause cause, std::string_view word) {
  const CauseText parts = causeParts(cause);
  std::string text;
  if (parts.word) text.append(word);
  text.append(parts.after);
  return text;
}

// Writes the same text as causeText straight to the buffer, without building a string first.
void writeCause(OutputBuffer& out, Cause cause, std::string_view word) {
  const CauseText parts = causeParts(cause);
  if (parts.word) out.write(word);
  out.write(parts.after);
}

}  // namespace kestravo
