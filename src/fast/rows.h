#pragma once

// A row for each word of the vocabulary (vocabulary/nec_words.h) that the fast core translates, with its form
// and CALM texts, found by the key of the word with one probe.

#include <cstdint>
#include <string_view>

#include "fast/bytes.h"
#include "vocabulary/nec_words.h"

namespace kestravo::fast {

enum class Form : unsigned char {
  kTwo,        ///< two data operands: MOV, XCH, ADDS, ... SKE
  kInOut,      ///< IN, OUT
  kCount,      ///< INCS, DECS
  kBitLogic,   ///< AND1, OR1, XOR1, MOV1
  kBitTest,    ///< SKT, SKF, SKTCLR, SET1, CLR1
  kTransfer,   ///< branches and calls
  kImmediate,  ///< EI, DI
  kTable,      ///< GETI
  kTableRead,  ///< MOVT
  kBank,       ///< SEL
  kKeep,       ///< renamed; the operand stays as written
  kDrop,       ///< renamed; the operand is removed
  kBare,       ///< no operand
  kData,       ///< DB
  kSingle,     ///< DS, ORG: one expression
  kBase,       ///< BASE
  kToEnd,      ///< END, PUBLIC: renamed, the rest stays
};

/// One row a mnemonic: its form and CALM texts. `name` empty: the mnemonic stays as written.
struct Row {
  vocabulary::NecWord word;
  Form form;
  Calm name;
  Calm cond;              ///< condition suffix; for a transfer, the lead of a "!" target
  Calm other;             ///< INCS/DECS: the condition for a pair
  int size = 0;           ///< the size suffix behind the name of kKeep rows (4 or 8)
  bool autoStep = false;  ///< @HL+ and @HL- as second operand (MOV, XCH)
  bool exchange = false;  ///< NEC's order of operands kept (XCH)
  std::string_view nec = vocabulary::spellingOf(word);
  std::uint64_t key = keyOf(nec);
};

/// A key's slot: the top bits of the key times a constant chosen so that every row has a slot
/// of its own; a word is then found, or found to be none, with one probe.
inline int slotOf(std::uint64_t key) { return static_cast<int>((key * 0xD35B9DED7350A53Du) >> 57); }

struct RowsBySlot {
  const Row* rows[128] = {};
  RowsBySlot();
};
extern const RowsBySlot kRowsBySlot;

/// The row of the mnemonic with this key (upper-cased, first byte highest); nullptr for none.
inline const Row* findRow(std::uint64_t key) {
  const Row* row = kRowsBySlot.rows[slotOf(key)];
  return row != nullptr && row->key == key ? row : nullptr;
}

}  // namespace kestravo::fast
