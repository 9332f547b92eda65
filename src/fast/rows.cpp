#include "fast/rows.h"

#include <algorithm>
#include <iterator>

#include "fast/fast_core.h"

namespace kestravo::fast {

namespace {

// clang-format off
const Row kRows[] = {
    {"MOV", Form::kTwo, "MOVE", "", "", 0, true},
    {"XCH", Form::kTwo, "EX", "", "", 0, true, true},
    {"ADDS", Form::kTwo, "ADDSKIP", ",CS", ""},
    {"ADDC", Form::kTwo, "ADDC", "", ""},
    {"SUBS", Form::kTwo, "SUBSKIP", ",CS", ""},
    {"SUBC", Form::kTwo, "SUBC", "", ""},
    {"AND", Form::kTwo, "AND", "", ""},
    {"OR", Form::kTwo, "OR", "", ""},
    {"XOR", Form::kTwo, "XOR", "", ""},
    {"SKE", Form::kTwo, "COMPSKIP", ",EQ", ""},
    {"IN", Form::kInOut, "MOVE", "", ""},
    {"OUT", Form::kInOut, "MOVE", "", ""},
    {"INCS", Form::kCount, "INCSKIP", ",0", ",0"},
    {"DECS", Form::kCount, "DECSKIP", ",15", ",255"},
    {"AND1", Form::kBitLogic, "AND", "", ""},
    {"OR1", Form::kBitLogic, "OR", "", ""},
    {"XOR1", Form::kBitLogic, "XOR", "", ""},
    {"MOV1", Form::kBitLogic, "MOVE", "", ""},
    {"SKT", Form::kBitTest, "TESTSKIP", ",BS", ""},
    {"SKF", Form::kBitTest, "TESTSKIP", ",BC", ""},
    {"SKTCLR", Form::kBitTest, "TCLRSKIP", ",BS", ""},
    {"SET1", Form::kBitTest, "SET", "", ""},
    {"CLR1", Form::kBitTest, "CLR", "", ""},
    {"BR", Form::kTransfer, "JUMP", "14^", ""},
    {"BRA", Form::kTransfer, "JUMP", "15^", ""},
    {"BRCB", Form::kTransfer, "JUMP", "!", ""},
    {"CALL", Form::kTransfer, "", "14^", ""},
    {"CALLA", Form::kTransfer, "CALL", "15^", ""},
    {"CALLF", Form::kTransfer, "CALL", "11^", ""},
    {"TBR", Form::kTransfer, "GETIJUMP", "", ""},
    {"TCALL", Form::kTransfer, "GETICALL", "", ""},
    {"EI", Form::kImmediate, "ION", "", ""},
    {"DI", Form::kImmediate, "IOFF", "", ""},
    {"GETI", Form::kTable, "", "", ""},
    {"MOVT", Form::kTableRead, "MOVE", "", ""},
    {"SEL", Form::kBank, "MOVE", "", ""},
    {"NOT", Form::kKeep, "NOT", "", "", 4},
    {"RORC", Form::kKeep, "RRC", "", "", 4},
    {"POP", Form::kKeep, "POP", "", "", 8},
    {"PUSH", Form::kKeep, "PUSH", "", "", 8},
    {"NOT1", Form::kDrop, "NOTC", "", ""},
    {"NOP", Form::kBare, "", "", ""},
    {"RET", Form::kBare, "", "", ""},
    {"RETI", Form::kBare, "", "", ""},
    {"STOP", Form::kBare, "", "", ""},
    {"HALT", Form::kBare, "SLEEP", "", ""},
    {"RETS", Form::kBare, "RETSKIP", "", ""},
    {"DB", Form::kData, ".DATA.8", "", ""},
    {"DS", Form::kSingle, ".BLK.8", "", ""},
    {"ORG", Form::kSingle, ".LOC", "", ""},
    {"BASE", Form::kBase, ".BASE", "", ""},
    {"END", Form::kToEnd, ".END", "", ""},
    {"PUBLIC", Form::kToEnd, "; PUBLIC", "", ""},
};
// clang-format on

}  // namespace

RowsBySlot::RowsBySlot() {
  for (const Row& row : kRows)
    if (rows[slotOf(row.key)] == nullptr) rows[slotOf(row.key)] = &row;
}
const RowsBySlot kRowsBySlot;

int rowsFoundAtOnce() {
  return static_cast<int>(std::count_if(std::begin(kRowsBySlot.rows), std::end(kRowsBySlot.rows), [](const Row* row) { return row != nullptr; }));
}
int rowCount() { return static_cast<int>(std::size(kRows)); }

}  // namespace kestravo::fast
