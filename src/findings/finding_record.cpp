/*
 * Packs a finding into one contiguous run of bytes and unpacks it again without copying its texts.
 * The writer puts all the lengths in front, so the reader can cut the texts apart by position
 * alone, with no separators. Both sides must therefore handle the texts in the same order. Records
 * follow each other directly, and calling the reader repeatedly on the same view walks through
 * them.
 */
#include "findings/finding_record.h"

#include <cstring>

namespace kestravo {

namespace {

/// The fixed part of a record; the texts follow it in this order.
struct RecordHead {
  // Counts this head too, so it is also the distance to the next record.
  std::uint32_t size;  ///< the whole record
  std::uint32_t outputSize;
  std::int64_t line;
  std::uint16_t errNo;
  std::uint16_t errCol;
  std::uint16_t sourceCol;
  std::uint16_t doubtCol;
  std::uint16_t sourceSize;
  std::uint16_t wordSize;
  std::uint16_t expressionSize;
  std::uint16_t errLineSize;
  std::uint16_t ruleWordSize;
  std::uint16_t nameSize;
  std::uint32_t ruleLine;
  std::uint8_t doubt;
  std::uint8_t cause;
  char stray;
};

}  // namespace

// Numbers and text lengths are narrowed to the head's field widths, so a source, for example, must
// stay within 65535 bytes to be read back whole.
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
  head.nameSize = static_cast<std::uint16_t>(f.name.size());
  head.ruleLine = static_cast<std::uint32_t>(f.ruleLine);
  head.doubt = static_cast<std::uint8_t>(f.doubt);
  head.stray = f.stray;
  // With 10 bytes of output, 5 of source and no other text, this is sizeof head + 15.
  head.size =
      static_cast<std::uint32_t>(sizeof head + f.output.size() + f.source.size() + f.word.size() +
                                 f.expression.size() + f.errLine.size() + f.ruleWord.size() + f.name.size());
  // The head goes out in its in-memory layout, padding included, so the reader must share this
  // struct's layout and byte order.
  out.write(std::string_view(reinterpret_cast<const char*>(&head), sizeof head));
  out.write(f.output);
  out.write(f.source);
  out.write(f.word);
  out.write(f.expression);
  out.write(f.errLine);
  out.write(f.ruleWord);
  out.write(f.name);
}

bool readFinding(std::string_view& bytes, Finding& f) {
  RecordHead head;
  if (bytes.size() < sizeof head) return false;
  // Copied rather than cast, because texts of any length come before a later record and its head
  // may lie unaligned.
  std::memcpy(&head, bytes.data(), sizeof head);
  // A size below the head's would let the view advance too little, or not at all for 0. Up to here
  // neither f nor bytes has changed, so a false return leaves both as they were.
  if (head.size < sizeof head || bytes.size() < head.size) return false;
  size_t at = sizeof head;
  // Each call starts where the last one ended, so the calls below must keep the writer's order. An
  // empty text takes no bytes and gives an empty view.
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
  f.name = take(head.nameSize);
  f.ruleLine = head.ruleLine;
  bytes.remove_prefix(head.size);
  return true;
}

}  // namespace kestravo
