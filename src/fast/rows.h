#pragma once

// The vocabulary: a row for each mnemonic that the fast core translates, with its form and
// CALM texts, found by the key of the word with one probe.

#include <cstdint>
#include <string_view>

#include "fast/bytes.h"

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
  std::string_view nec;
  Form form;
  Calm name;
  Calm cond;   ///< condition suffix; for a transfer, the lead of a "!" target
  Calm other;  ///< INCS/DECS: the condition for a pair
  int size = 0;  ///< the size suffix behind the name of kKeep rows (4 or 8)
  bool autoStep = false;  ///< @HL+ and @HL- as second operand (MOV, XCH)
  bool exchange = false;  ///< NEC's order of operands kept (XCH)
  std::uint64_t key = keyOf(nec);
};


/// The row of the mnemonic with this key (upper-cased, first byte highest); nullptr for none.
const Row* findRow(std::uint64_t key);

}  // namespace kestravo::fast
