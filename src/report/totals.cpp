/*
 * Turns finding records into what the report says: columns, message texts and totals. countAll
 * reads each file's range of the spool once, adding every record to that file's counts and to the
 * maps by number, cause, word, doubt and rule; the file's counts then go into the run's sums. The
 * column and message functions keep no state and work on one record or text.
 */
#include "report/totals.h"

#include <algorithm>
#include <set>

#include "findings/finding_texts.h"
#include "general/console_report.h"
#include "general/scanner.h"
#include "report/escape.h"
#include "vocabulary/nec_words.h"
#include "words/starting_word_list.h"

namespace kestravo {
// In "L1:\tMOV A,B" the first word ends at the colon, index 2; the next non-blank is at index 4,
// so the result is 5. A label with nothing behind it keeps its own column, and blank text gives 1.
int wordColumn(std::string_view source) {
  size_t k = source.find_first_not_of(" \t");
  if (k == std::string_view::npos) return 1;
  size_t end = k;
  while (end < source.size() && vocabulary::inClass(source[end], vocabulary::kIdentByte)) ++end;
  if (end < source.size() && source[end] == ':') {
    const size_t next = source.find_first_not_of(" \t", end + 1);
    if (next != std::string_view::npos) k = next;
  }
  return static_cast<int>(k) + 1;
}

int findingColumn(const Finding& f) {
  if (f.errNo != 0) return f.sourceCol;
  if (f.doubt != Doubt::kNone) return f.doubtCol;
  return wordColumn(f.source);
}

// "AB" with byte column 5 counts two characters to reach 3, then adds 4 - 2 for the bytes behind
// the end: 5.
int codePointColumn(std::string_view text, int byteColumn) {
  int column = 1;
  size_t k = 0;
  const size_t end = std::min(text.size(), static_cast<size_t>(std::max(byteColumn - 1, 0)));
  while (k < end) {
    const size_t n = utf8Length(text.substr(k));
    // A length of 0 still steps one byte, or the loop would never end.
    k += n == 0 ? 1 : n;
    ++column;
  }
  // Behind the end of the text, bytes count one each.
  return column + std::max(byteColumn - 1 - static_cast<int>(text.size()), 0);
}

std::string faultMessage(const Finding& f) {
  std::string text(general::errorText(f.errNo));
  if (f.cause != Cause::kNone)
    text.append("; ").append(causeText(f.cause, f.word, vocabulary::likelyMeant(f.word, !f.name.empty())));
  return text;
}

std::string leftMessage(const Finding& f) {
  std::string text = std::string(f.word) + " is not translated; the statement is left as written";
  if (const std::string_view meant = vocabulary::likelyMeant(f.word, !f.name.empty()); !meant.empty())
    text.append("; did you mean ").append(meant).append("?");
  return text;
}

std::string causeTitle(Cause cause) {
  switch (cause) {
    case Cause::kUntranslatedWord:
      return "the first word is not translated: the statement is left as written, and its operands are not "
             "read";
    case Cause::kLikelyTypo:
      return "a typo? The word is one edit from a word that KESTRAVO translates (behind a name, from a "
             "directive "
             "that defines it); it is not translated: the statement is left as written";
    default:
      return causeText(cause, {});
  }
}

std::string handledMessage(const Finding& f) {
  return std::string(f.ruleWord) + " is decided by the word list (its rule on line " +
         std::to_string(f.ruleLine) + ")";
}

Totals countAll(const std::vector<ReportedFile>& files, const words::WordList* words, bool& readFailed) {
  Totals t;
  if (words != nullptr)
    for (const words::WordRule& rule : words->rules()) t.handledByRule[rule.word] = 0;
  for (const ReportedFile& file : files) {
    FileCounts c;
    std::set<std::string> wordsOfFile;
    SpoolReader reader(file);
    Finding f;
    std::uint64_t records = 0;
    while (reader.next(f)) {
      ++records;
      ++c.flagged;
      if (f.errNo != 0) {
        ++c.faults;
        ++t.faultsByNumber[f.errNo];
        ++t.faultsByCause[{f.errNo, f.cause}];
      }
      if (f.leftAsWritten()) {
        // A statement left as written with a fault adds to faults and leftAll but not to left, so
        // findings() does not take it in twice.
        if (f.errNo == 0) ++c.left;
        ++t.leftAll;
        // Copied for the map keys, because the record's views end with the next read.
        const std::string word(f.word);
        ++t.leftByWord[word].statements;
        t.leftByWord[word].names.add(f.name);
        if (wordsOfFile.insert(word).second) ++t.leftByWord[word].files;
      }
      if (f.cause == Cause::kControlLine) {
        const std::string word = controlWord(f.source);
        if (!word.empty()) {
          ++t.controlWords[word].statements;
          if (wordsOfFile.insert(word).second) ++t.controlWords[word].files;
        }
      }
      if (f.doubt != Doubt::kNone) {
        ++c.doubtful;
        ++t.doubtsByKind[f.doubt];
      }
      if (f.doubt == Doubt::kPublicCommentedOut) {
        ++t.publicMadeComments.statements;
        if (wordsOfFile.insert("PUBLIC").second) ++t.publicMadeComments.files;
      }
      if (f.handledByRule()) {
        ++c.handled;
        ++t.handledByRule[std::string(f.ruleWord)];
      }
    }
    // An empty range is a file without findings; bytes that yield no record mean the reading
    // failed. The flag is never cleared here, so the caller must start it at false.
    if (records == 0 && file.end > file.begin) readFailed = true;
    t.lines += file.lines;
    t.statements += file.statements;
    t.faults += c.faults;
    t.left += c.left;
    t.doubtful += c.doubtful;
    t.handled += c.handled;
    // One entry for each file, in the order of files, so one index fits both.
    t.files.push_back(c);
  }
  return t;
}

}  // namespace kestravo
