/*
 * Turns a doubt, or the cause of a fault, into its English text. Two switches hold the fixed
 * wording, and two templates add the parts that vary: a stray byte, an expression, the word left
 * as written, the word meant. Each template serves a pair of public functions, one that returns a
 * std::string and one that writes to an OutputBuffer, so both give the same words from one source.
 * No state is kept between calls.
 */
#include "findings/finding_texts.h"

#include <type_traits>

namespace kestravo {

// The view returned points at a string literal, so it stays valid for the whole run and a caller
// may keep it without copying.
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
      return "\"$\" is read as the short-branch prefix; if the location counter is meant, write APC in its "
             "place";
    case Doubt::kBitNotation:
      return "NEC bit notation left in a value: CALM writes a bit as address:#bit where it is used";
    case Doubt::kUnclosedString:
      return "the string has no closing quote: it takes the rest of the line, commas and all";
    case Doubt::kNoBank:
      return "no bank number: SEL takes MB or RB and the bank's number (MB3, RB1)";
    case Doubt::kTrailingOperator:
      return "the expression ends in an operator: an operand is missing behind it";
    case Doubt::kPublicCommentedOut:
      return "PUBLIC is made a comment: CALM exports none of these names; a word list's rule (PUBLIC = WORD "
             "expressions) writes the CALM directive that does";
    case Doubt::kHPlusWithoutBit:
      return "@H+ without a bit number: the translation drops the @H+ and keeps the rest as a bit's name";
    case Doubt::kUnknownMnemonic:
      return "a mnemonic that CALM does not have: the NEC form has no CALM one (NEC has no SKF CY or "
             "SKTCLR CY either)";
    case Doubt::kOperandCount:
      return "more or fewer operands than the CALM instruction takes";
    case Doubt::kBadOperand:
      return "an operand that the CALM instruction does not take";
    case Doubt::kNotAPort:
      return "neither a register, a memory operand nor a port: IN and OUT mark a port (O_) only when it is "
             "named PORTn, so any other is an address without its bank";
    case Doubt::kRadixDigit:
      return "a digit that its number's radix does not have (a suffix that makes no NEC number, or a "
             "letter O for a zero)";
    case Doubt::kNoDigits:
      return "a number's radix with no digit behind it";
    case Doubt::kLongConstant:
      return "a quoted text of more than one character where a value belongs: a character constant is one "
             "character";
    case Doubt::kOpenQuote:
      return "a quote that is not closed";
    case Doubt::kMissingOperator:
      return "a word or a value where an operator belongs: an NEC operator that CALM does not have, or a "
             "typo";
    case Doubt::kMissingValue:
      return "an operator where a value belongs: a value is missing between two operators";
    case Doubt::kUnbalanced:
      return "the parentheses do not pair up";
    case Doubt::kSecondBitNumber:
      return "a second bit number: a bit operand has one (address.bit)";
    case Doubt::kNarrowRegister:
      return "a 4-bit register in an 8-bit instruction: a register pair (XA, HL, DE, BC) or an \"@\" may be "
             "meant";
    case Doubt::kWideRegister:
      return "a register pair in a 4-bit instruction: a 4-bit register, or an \"@\" (@HL), may be meant";
    case Doubt::kNotAName:
      return "no name where a list of names belongs: .IMPORT and .EXPORT take names parted by commas";
    case Doubt::kBitByRegister:
      return "a bit by a register (@H+, .@L) is a form of the bit instructions, not a value: it stays as "
             "written";
    // doubtMessage and writeDoubtMessage pass over this wording and build a sentence around the
    // file's name; it is seen only by a caller that asks doubtText itself.
    case Doubt::kNoSuchFile:
      return "no file of that name beside the including file: the name is written as it reads";
    // Each range joins the signed and the unsigned reading of the size: 4 bits are -8 to 7 signed
    // and 0 to 15 unsigned, so -8 to 15 together.
    case Doubt::kValueRange:
      return "a value that does not fit the instruction's size: 4 bits hold -8 to 15, 8 bits -128 to 255, "
             "2 bits -2 to 3";
    // A doubt without a case gets an empty text, not a failure. Because of this default, a
    // compiler's usual switch warning does not point out a new enumerator that was left out above.
    default:
      return "";
  }
}

namespace {

/// Appends doubtMessage's text to out (a std::string or an OutputBuffer).
template <typename Out>
void appendDoubtMessage(Out& out, Doubt doubt, char stray, std::string_view expression) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  // The branch is chosen at compile time, and the other one is not instantiated, so Out needs only
  // the one call that its branch makes: append for std::string, write for a buffer.
  const auto add = [&out](std::string_view text) {
    if constexpr (std::is_same_v<Out, std::string>)
      out.append(text);
    else
      out.write(text);
  };
  // The expression is the tail of this sentence, naming both files, so the function returns before
  // the fixed text, the stray byte and the colon are added.
  if (doubt == Doubt::kNoSuchFile) {
    // "no file PORTS.INC beside MAIN.ASM"
    add("no file ");
    add(expression);
    return;
  }
  add(doubtText(doubt));
  if (doubt == Doubt::kStrayByte) {
    // Plain char may be signed. Without the cast a byte above 7F could turn negative, and the
    // shift below would then index in front of kHexDigits.
    const unsigned char c = static_cast<unsigned char>(stray);
    // The high half of the byte picks the first digit and the low half the second: E9 gives 14 and
    // 9, so "E9". The array has no closing zero, which is why its length of 2 is passed along
    // below.
    const char hex[] = {kHexDigits[c >> 4], kHexDigits[c & 15]};
    // Printable ASCII, 20 to 7E, is shown as the character itself; control bytes, 7F and bytes
    // from 80 up could upset a console or a log, so they appear as hex, a tab as (byte 09).
    if (c >= 0x20 && c < 0x7F) {
      add(" (\"");
      add(std::string_view(&stray, 1));
      add("\")");
    } else {
      add(" (byte ");
      add(std::string_view(hex, 2));
      add(")");
    }
  }
  // An empty expression drops the colon as well. With a stray "!" and the expression A!B the
  // message ends in: holds ("!"): A!B.
  if (!expression.empty()) {
    add(": ");
    add(expression);
  }
}

}  // namespace

std::string doubtMessage(const Finding& f) {
  std::string text;
  appendDoubtMessage(text, f.doubt, f.stray, f.expression);
  return text;
}

// Gives the same words as doubtMessage, but takes the three parts singly, so a caller needs no
// Finding.
void writeDoubtMessage(OutputBuffer& out, Doubt doubt, char stray, std::string_view expression) {
  appendDoubtMessage(out, doubt, stray, expression);
}

namespace {

/// A cause's text: the first word left as written goes in front of `after` where `word` is set.
struct CauseText {
  // Where this is set, `after` must begin with a space, since nothing else parts it from the word.
  bool word;
  std::string_view after;
};

// Holds only the fixed part of each cause. The words that vary are added by appendCause, so a new
// cause that needs more than a leading word has to be handled there too.
CauseText causeParts(Cause cause) {
  switch (cause) {
    case Cause::kUntranslatedWord:
      return {true, " is not translated: the statement is left as written, and its operands are not read"};
    // appendCause puts the question between the word and this text, and then repeats the word so
    // that the sentence has its subject again.
    case Cause::kLikelyTypo:  // the word, then "did you mean" and the word meant
      return {true, " is not translated: the statement is left as written"};
    case Cause::kBlankEndsOperand:
      return {
          false,
          "a blank ends an operand, so what stands behind it is left over; write the operand without blanks"};
    case Cause::kNameStart:
      return {false,
              "a name begins with \"?\", \"_\" or \"@\": only a name that begins with a letter is read as a "
              "label or a word"};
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
    // Neither a word nor a text: a cause without a case, Cause::kNone among them, comes out empty.
    default:
      return {false, {}};
  }
}

/// Appends the text of a cause to out (a std::string or an OutputBuffer).
template <typename Out>
void appendCause(Out& out, Cause cause, std::string_view word, std::string_view meant) {
  const auto add = [&out](std::string_view text) {
    if constexpr (std::is_same_v<Out, std::string>)
      out.append(text);
    else
      out.write(text);
  };
  const CauseText parts = causeParts(cause);
  if (parts.word) add(word);
  // For the word MVO and the meant word MOV the pieces join to: MVO: did you mean MOV? MVO is not
  // translated: the statement is left as written. For other causes `meant` is ignored.
  if (cause == Cause::kLikelyTypo) {
    add(": did you mean ");
    add(meant);
    add("? ");
    add(word);
  }
  add(parts.after);
}

}  // namespace

std::string causeText(Cause cause, std::string_view word, std::string_view meant) {
  std::string text;
  appendCause(text, cause, word, meant);
  return text;
}

void writeCause(OutputBuffer& out, Cause cause, std::string_view word, std::string_view meant) {
  appendCause(out, cause, word, meant);
}

}  // namespace kestravo
