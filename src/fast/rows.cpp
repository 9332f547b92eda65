/*
 * Holds the table that drives translation of a NEC mnemonic or directive into its CALM text, and
 * builds the 128-entry index that findRow probes. Each row pairs a word with a form, which selects
 * the writer in writeForm, and with the text pieces that writer joins: for ADDS, "ADDSKIP", then
 * the operand size, then ",CS". The index holds pointers into the table, so the table has to be
 * initialized first and stay in place; both have static storage, in that order. Two counts let a
 * caller compare rows listed with rows reachable.
 */
#include "fast/rows.h"

#include <algorithm>
#include <iterator>

#include "fast/fast_core.h"

namespace kestravo::fast {

namespace {

using vocabulary::NecWord;

// clang-format off
const Row kRows[] = {
    {NecWord::kMov, Form::kTwo, "MOVE", "", "", 0, true},
    {NecWord::kXch, Form::kTwo, "EX", "", "", 0, true, true},
    {NecWord::kAdds, Form::kTwo, "ADDSKIP", ",CS", ""},
    {NecWord::kAddc, Form::kTwo, "ADDC", "", ""},
    {NecWord::kSubs, Form::kTwo, "SUBSKIP", ",CS", ""},
    {NecWord::kSubc, Form::kTwo, "SUBC", "", ""},
    {NecWord::kAnd, Form::kTwo, "AND", "", ""},
    {NecWord::kOr, Form::kTwo, "OR", "", ""},
    {NecWord::kXor, Form::kTwo, "XOR", "", ""},
    {NecWord::kSke, Form::kTwo, "COMPSKIP", ",EQ", ""},
    {NecWord::kIn, Form::kInOut, "MOVE", "", ""},
    {NecWord::kOut, Form::kInOut, "MOVE", "", ""},
    {NecWord::kIncs, Form::kCount, "INCSKIP", ",0", ",0"},
    {NecWord::kDecs, Form::kCount, "DECSKIP", ",15", ",255"},
    {NecWord::kAnd1, Form::kBitLogic, "AND", "", ""},
    {NecWord::kOr1, Form::kBitLogic, "OR", "", ""},
    {NecWord::kXor1, Form::kBitLogic, "XOR", "", ""},
    {NecWord::kMov1, Form::kBitLogic, "MOVE", "", ""},
    {NecWord::kSkt, Form::kBitTest, "TESTSKIP", ",BS", ""},
    {NecWord::kSkf, Form::kBitTest, "TESTSKIP", ",BC", ""},
    {NecWord::kSktclr, Form::kBitTest, "TCLRSKIP", ",BS", ""},
    {NecWord::kSet1, Form::kBitTest, "SET", "", ""},
    {NecWord::kClr1, Form::kBitTest, "CLR", "", ""},
    {NecWord::kBr, Form::kTransfer, "JUMP", "14^", ""},
    {NecWord::kBra, Form::kTransfer, "JUMP", "15^", ""},
    {NecWord::kBrcb, Form::kTransfer, "JUMP", "!", ""},
    {NecWord::kCall, Form::kTransfer, "", "14^", ""},
    {NecWord::kCalla, Form::kTransfer, "CALL", "15^", ""},
    {NecWord::kCallf, Form::kTransfer, "CALL", "11^", ""},
    {NecWord::kTbr, Form::kTransfer, "GETIJUMP", "", ""},
    {NecWord::kTcall, Form::kTransfer, "GETICALL", "", ""},
    {NecWord::kEi, Form::kImmediate, "ION", "", ""},
    {NecWord::kDi, Form::kImmediate, "IOFF", "", ""},
    {NecWord::kGeti, Form::kTable, "", "", ""},
    {NecWord::kMovt, Form::kTableRead, "MOVE", "", ""},
    {NecWord::kSel, Form::kBank, "MOVE", "", ""},
    {NecWord::kNot, Form::kKeep, "NOT", "", "", 4},
    {NecWord::kRorc, Form::kKeep, "RRC", "", "", 4},
    {NecWord::kPop, Form::kKeep, "POP", "", "", 8},
    {NecWord::kPush, Form::kKeep, "PUSH", "", "", 8},
    {NecWord::kNot1, Form::kDrop, "NOTC", "", ""},
    {NecWord::kNop, Form::kBare, "", "", ""},
    {NecWord::kRet, Form::kBare, "", "", ""},
    {NecWord::kReti, Form::kBare, "", "", ""},
    {NecWord::kStop, Form::kBare, "", "", ""},
    {NecWord::kHalt, Form::kBare, "SLEEP", "", ""},
    {NecWord::kRets, Form::kBare, "RETSKIP", "", ""},
    {NecWord::kDb, Form::kData, ".DATA.8", "", ""},
    {NecWord::kDs, Form::kSingle, ".BLK.8", "", ""},
    {NecWord::kOrg, Form::kSingle, ".LOC", "", ""},
    {NecWord::kBase, Form::kBase, ".BASE", "", ""},
    {NecWord::kEnd, Form::kToEnd, ".END", "", ""},
    {NecWord::kPublic, Form::kToEnd, "; PUBLIC", "", ""},
};
// clang-format on

}  // namespace

// The first row to claim a slot keeps it. A later row with the same slot gets no entry, and
// findRow, which compares the full key after its one probe, returns nullptr for that word, so
// translateLine handles it as a word without a row. Adding a row or changing the multiplier in
// slotOf can cause this without any error here.
RowsBySlot::RowsBySlot() {
  for (const Row& row : kRows)
    if (rows[slotOf(row.key)] == nullptr) rows[slotOf(row.key)] = &row;
}
// Must stay below kRows, since the constructor reads the keys stored there.
const RowsBySlot kRowsBySlot;

// Counts the occupied slots. The result equals rowCount() exactly when no two rows share a slot;
// one row losing its slot makes it one lower.
int rowsFoundAtOnce() {
  return static_cast<int>(std::count_if(std::begin(kRowsBySlot.rows), std::end(kRowsBySlot.rows),
                                        [](const Row* row) { return row != nullptr; }));
}
// Taken from the array itself, so it follows the table when rows are added or removed.
int rowCount() { return static_cast<int>(std::size(kRows)); }

}  // namespace kestravo::fast
