#pragma once

// NEC's words as KESTRAVO knows them: every mnemonic and directive that it translates, one
// entry each, with the shape of its operands; the definitions' words (EQU, SET, CSEG, DSEG);
// NEC's directives that never stand behind a name; and the typos of them all. Both cores read
// it: the general core's dispatch and the fast core's rows hold a row for each of these words
// and no other, and the random sources of the tests draw their words from it.
//
// A word is found by its key (wordKey of the word in capitals) with one probe.
//
// Tested by: nec_words_test.cpp (the translated words, the typos); dispatch_test.cpp (both
// cores know every word, and only these).

#include <cstdint>
#include <span>
#include <string_view>

#include "io/slot_hash.h"
#include "vocabulary/word_bytes.h"

namespace kestravo::vocabulary {

/// The mnemonics and directives that KESTRAVO translates, grouped by the shape of their
/// operands; the random sources of the tests draw from runs of it.
enum class NecWord : unsigned char {
  kMov,
  kXch,
  kAdds,
  kAddc,
  kSubs,
  kSubc,
  kAnd,
  kOr,
  kXor,
  kSke,
  kAnd1,
  kOr1,
  kXor1,
  kMov1,
  kSkt,
  kSkf,
  kSktclr,
  kSet1,
  kClr1,
  kNot1,
  kBr,
  kBra,
  kBrcb,
  kCall,
  kCalla,
  kCallf,
  kTbr,
  kTcall,
  kIn,
  kOut,
  kMovt,
  kIncs,
  kDecs,
  kSel,
  kEi,
  kDi,
  kGeti,
  kDb,
  kDs,
  kOrg,
  kBase,
  kEnd,
  kPublic,
  kNot,
  kRorc,
  kPush,
  kPop,
  kNop,
  kRet,
  kReti,
  kRets,
  kHalt,
  kStop,
  kNone,  ///< no word of the vocabulary; also the number of words
};

/// What a word's operands are.
enum class Shape : unsigned char {
  kTwoData,        ///< two data operands: MOV A,@HL
  kInOut,          ///< a register and a port: IN A,PORT0
  kCount,          ///< one data operand counted: INCS L
  kBitLogic,       ///< CY and a bit: AND1 CY,FLAG
  kBitTest,        ///< one bit: SKT FLAG
  kTransfer,       ///< a target: BR LOOP
  kImmediate,      ///< nothing or a number: EI IEBT
  kTable,          ///< a table entry: GETI 20H
  kTableRead,      ///< MOVT XA,@PCDE
  kBank,           ///< MBn or RBn
  kOneOperand,     ///< one operand, kept as written: PUSH HL
  kDropped,        ///< an operand that CALM does not write: NOT1 CY
  kNoOperand,      ///< RET
  kDataList,       ///< a list of data: DB 1,'AB'
  kOneExpression,  ///< DS 4, ORG 100H
  kBase,           ///< BASE
  kToEnd,          ///< END, PUBLIC: the rest of the statement stays
};

struct NecWordEntry {
  NecWord word;
  std::string_view spelling;  ///< in capitals
  Shape shape;
};

/// One entry a word, in the order of NecWord.
inline constexpr NecWordEntry kNecWords[] = {
    {NecWord::kMov, "MOV", Shape::kTwoData},       {NecWord::kXch, "XCH", Shape::kTwoData},
    {NecWord::kAdds, "ADDS", Shape::kTwoData},     {NecWord::kAddc, "ADDC", Shape::kTwoData},
    {NecWord::kSubs, "SUBS", Shape::kTwoData},     {NecWord::kSubc, "SUBC", Shape::kTwoData},
    {NecWord::kAnd, "AND", Shape::kTwoData},       {NecWord::kOr, "OR", Shape::kTwoData},
    {NecWord::kXor, "XOR", Shape::kTwoData},       {NecWord::kSke, "SKE", Shape::kTwoData},
    {NecWord::kAnd1, "AND1", Shape::kBitLogic},    {NecWord::kOr1, "OR1", Shape::kBitLogic},
    {NecWord::kXor1, "XOR1", Shape::kBitLogic},    {NecWord::kMov1, "MOV1", Shape::kBitLogic},
    {NecWord::kSkt, "SKT", Shape::kBitTest},       {NecWord::kSkf, "SKF", Shape::kBitTest},
    {NecWord::kSktclr, "SKTCLR", Shape::kBitTest}, {NecWord::kSet1, "SET1", Shape::kBitTest},
    {NecWord::kClr1, "CLR1", Shape::kBitTest},     {NecWord::kNot1, "NOT1", Shape::kDropped},
    {NecWord::kBr, "BR", Shape::kTransfer},        {NecWord::kBra, "BRA", Shape::kTransfer},
    {NecWord::kBrcb, "BRCB", Shape::kTransfer},    {NecWord::kCall, "CALL", Shape::kTransfer},
    {NecWord::kCalla, "CALLA", Shape::kTransfer},  {NecWord::kCallf, "CALLF", Shape::kTransfer},
    {NecWord::kTbr, "TBR", Shape::kTransfer},      {NecWord::kTcall, "TCALL", Shape::kTransfer},
    {NecWord::kIn, "IN", Shape::kInOut},           {NecWord::kOut, "OUT", Shape::kInOut},
    {NecWord::kMovt, "MOVT", Shape::kTableRead},   {NecWord::kIncs, "INCS", Shape::kCount},
    {NecWord::kDecs, "DECS", Shape::kCount},       {NecWord::kSel, "SEL", Shape::kBank},
    {NecWord::kEi, "EI", Shape::kImmediate},       {NecWord::kDi, "DI", Shape::kImmediate},
    {NecWord::kGeti, "GETI", Shape::kTable},       {NecWord::kDb, "DB", Shape::kDataList},
    {NecWord::kDs, "DS", Shape::kOneExpression},   {NecWord::kOrg, "ORG", Shape::kOneExpression},
    {NecWord::kBase, "BASE", Shape::kBase},        {NecWord::kEnd, "END", Shape::kToEnd},
    {NecWord::kPublic, "PUBLIC", Shape::kToEnd},   {NecWord::kNot, "NOT", Shape::kOneOperand},
    {NecWord::kRorc, "RORC", Shape::kOneOperand},  {NecWord::kPush, "PUSH", Shape::kOneOperand},
    {NecWord::kPop, "POP", Shape::kOneOperand},    {NecWord::kNop, "NOP", Shape::kNoOperand},
    {NecWord::kRet, "RET", Shape::kNoOperand},     {NecWord::kReti, "RETI", Shape::kNoOperand},
    {NecWord::kRets, "RETS", Shape::kNoOperand},   {NecWord::kHalt, "HALT", Shape::kNoOperand},
    {NecWord::kStop, "STOP", Shape::kNoOperand},
};
inline constexpr int kNecWordCount = static_cast<int>(NecWord::kNone);
static_assert(std::size(kNecWords) == kNecWordCount);
consteval bool inOrder() {
  for (int k = 0; k < kNecWordCount; ++k)
    if (static_cast<int>(kNecWords[k].word) != k) return false;
  return true;
}
static_assert(inOrder(), "kNecWords follows NecWord");

/// The entry of a word.
constexpr const NecWordEntry& entryOf(NecWord word) { return kNecWords[static_cast<int>(word)]; }
/// A word's spelling, in capitals.
constexpr std::string_view spellingOf(NecWord word) { return entryOf(word).spelling; }

/// The words that define the name in front of them and that KESTRAVO translates: the
/// translated words without an entry above.
inline constexpr std::string_view kDefinitionWords[] = {"EQU", "SET", "CSEG", "DSEG"};

/// The vocabulary's words by key, one probe each: the multiplier is chosen so that every word
/// has a slot of its own.
struct NecWordSlots {
  using Hash = SlotHash<7, 0xD35B9DED7350A53Du>;
  std::uint64_t key[Hash::kSlots] = {};
  NecWord word[Hash::kSlots] = {};
  constexpr NecWordSlots() {
    for (NecWord& w : word) w = NecWord::kNone;
    for (const NecWordEntry& entry : kNecWords) {
      std::size_t slot = Hash::slotOf(wordKey(entry.spelling));
      while (key[slot] != 0) slot = Hash::next(slot);
      key[slot] = wordKey(entry.spelling);
      word[slot] = entry.word;
    }
  }
  /// How many words sit in their first slot.
  constexpr int atHome() const {
    int count = 0;
    for (std::size_t slot = 0; slot < Hash::kSlots; ++slot)
      if (key[slot] != 0 && Hash::slotOf(key[slot]) == slot) ++count;
    return count;
  }
};
inline constexpr NecWordSlots kNecWordSlots;
static_assert(kNecWordSlots.atHome() == kNecWordCount, "every NEC word is found with one probe");

/// The word of this key (wordKey of the word in capitals); NecWord::kNone for none, and for 0.
inline NecWord necWordOf(std::uint64_t key) {
  const std::size_t slot = NecWordSlots::Hash::slotOf(key);
  return kNecWordSlots.key[slot] == key && key != 0 ? kNecWordSlots.word[slot] : NecWord::kNone;
}

/// The entries of the words first to last, in the order of NecWord.
constexpr std::span<const NecWordEntry> wordsFromTo(NecWord first, NecWord last) {
  return std::span<const NecWordEntry>(kNecWords).subspan(
      static_cast<std::size_t>(first), static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1);
}

/// True for a first word that KESTRAVO translates (word in capitals): a word of the vocabulary
/// or a definition's word.
bool isTranslatedWord(std::string_view word);

/// The word that KESTRAVO translates which word (in capitals, a first word it leaves as
/// written) is one edit from, as a typo is: a swap of neighbours (MVO for MOV), a byte too
/// many (MOVV) or too few, or another byte in place of one; empty for none, and for NEC's own
/// directives near such words (ENDM beside END, DW beside DB). behindName: the word stands
/// behind a name (DEBNCE EUQ 4), where the words meant are the directives that define the name
/// in front of them (EQU, SET, CSEG, DSEG, BIT, MACRO, BSEG); a mnemonic is no typo there.
std::string_view likelyMeant(std::string_view word, bool behindName = false);

/// True for NEC's directives that never stand behind a name (EXTRN, PUBLIC, NAME, TITLE, END,
/// ORG, IF, ...; word in capitals): a statement that begins with one is that directive's,
/// whatever word follows it (EXTRN BIT (F_DIRTY) is an EXTRN).
bool neverBehindName(std::string_view word);
/// neverBehindName of a word by its key (wordKey of the word in capitals).
bool neverBehindName(std::uint64_t key);

/// True for a word (in capitals) that a word list's rule may decide: one that KESTRAVO leaves
/// as written, PUBLIC, which it makes a comment (CALM exports none of its names), and CSEG
/// and DSEG, whose statements without a name are left as written.
bool ruleMayDecide(std::string_view word);

/// True for NEC's directives that KESTRAVO leaves as written and that take the name they
/// define in front of them (NAME BIT 20H.0, NAME MACRO A,B): their statements are named by the
/// directive.
bool definesNameInFront(std::string_view word);

}  // namespace kestravo::vocabulary
