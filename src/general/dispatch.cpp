#include "general/dispatch.h"

#include <array>

#include "general/console_report.h"
#include "general/expression.h"
#include "general/rewriters.h"
#include "general/scanner.h"

namespace kestravo::general {

using vocabulary::kNecWordCount;
using vocabulary::NecWord;
using vocabulary::necWordOf;

namespace {

using Action = void (*)(TranslatorState& st, int sourceLength);

struct MnemonicRow {
  NecWord word;
  Action action;
};

/// Renames the mnemonic to the CALM name followed by a size suffix; the operand is stepped
/// over and stays as written.
void sizedRename(TranslatorState& st, int sourceLength, std::string_view name, const Ident& size) {
  st.ident.assign(name);
  st.ident.append(size.view());
  replaceMnemonic(st, sourceLength, st.ident.view());
}

/// Renames the mnemonic of a branch or call and rewrites its target behind lead.
void renameTransfer(TranslatorState& st, int sourceLength, std::string_view name, std::string_view lead) {
  replaceMnemonic(st, sourceLength, name);
  rewriteTransferTarget(st, lead);
}

/// Renames the mnemonic and removes the operand; the blanks in front of it and everything
/// behind it stay.
void renameAndDropOperand(TranslatorState& st, int sourceLength, std::string_view name) {
  st.ident.assign(name);
  replaceMnemonic(st, sourceLength, st.ident.view());
  const int start = st.pos;
  takeOperand(st);
  st.operand.clear();
  replaceOperandField(st, start);
}

/// PUBLIC becomes a comment, the rest as written: CALM exports none of its names, which the
/// report notes (a word list's rule decides what it becomes instead).
void commentOutPublic(TranslatorState& st, int sourceLength) {
  replaceMnemonic(st, sourceLength, "; PUBLIC");
  const int from = st.pos;
  skipToStatementEnd(st);
  const int to = endBeforeBlanks(st, from, st.pos);
  noteDoubt(kestravo::Doubt::kPublicCommentedOut, st.line.slice(from, to - from), st.wordColumn);
}

// A row for every word of the vocabulary, by length; one row a line.
using enum NecWord;
// clang-format off
constexpr MnemonicRow kMnemonics[] = {
    // Length 2
    {kBr, [](TranslatorState& st, int n) { renameTransfer(st, n, "JUMP", "14^"); }},
    {kDi, [](TranslatorState& st, int n) { replaceMnemonic(st, n, "IOFF"); rewriteImmediate(st); }},
    {kEi, [](TranslatorState& st, int n) { replaceMnemonic(st, n, "ION"); rewriteImmediate(st); }},
    {kIn, [](TranslatorState& st, int n) { rewriteInOut(st, n); }},
    {kOr, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "OR", "", false); }},
    {kDb, [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".DATA.8"); translateDataList(st); }},
    {kDs, [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".BLK.8"); rewriteSingleExpression(st); }},
    // Length 3
    {kAnd, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "AND", "", false); }},
    {kBra, [](TranslatorState& st, int n) { renameTransfer(st, n, "JUMP", "15^"); }},
    {kMov, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "MOVE", "", true); }},
    {kNop, [](TranslatorState&, int) {}},
    {kNot, [](TranslatorState& st, int n) { sizedRename(st, n, "NOT", st.size4); takeOperand(st); }},
    {kOr1, [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "OR", false); }},
    {kOut, [](TranslatorState& st, int n) { rewriteInOut(st, n); }},
    {kPop, [](TranslatorState& st, int n) { sizedRename(st, n, "POP", st.size8); takeOperand(st); }},
    {kRet, [](TranslatorState&, int) {}},
    {kSel, [](TranslatorState& st, int) { rewriteBankSelect(st); }},
    {kSke, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "COMPSKIP", ",EQ", false); }},
    {kSkf, [](TranslatorState& st, int n) { rewriteBitTest(st, n, "TESTSKIP", ",BC", true); }},
    {kSkt, [](TranslatorState& st, int n) { rewriteBitTest(st, n, "TESTSKIP", ",BS", true); }},
    {kTbr, [](TranslatorState& st, int n) { renameTransfer(st, n, "GETIJUMP", ""); }},
    {kXch, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "EX", "", true); }},
    {kXor, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "XOR", "", false); }},
    {kEnd, [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".END"); skipToStatementEnd(st); }},
    {kOrg, [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".LOC"); rewriteSingleExpression(st); }},
    // Length 4
    {kAddc, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "ADDC", "", false); }},
    {kAdds, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "ADDSKIP", ",CS", false); }},
    {kAnd1, [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "AND", false); }},
    {kBrcb, [](TranslatorState& st, int n) { renameTransfer(st, n, "JUMP", "!"); }},
    {kCall, [](TranslatorState& st, int) { rewriteTransferTarget(st, "14^"); }},
    {kClr1, [](TranslatorState& st, int n) { rewriteBitTest(st, n, "CLR", "", true); }},
    {kDecs, [](TranslatorState& st, int n) { rewriteCountSkip(st, n, "DECSKIP", ",15", ",255"); }},
    {kGeti, [](TranslatorState& st, int) { rewriteTableOperand(st, "", ""); }},
    {kHalt, [](TranslatorState& st, int n) { replaceMnemonic(st, n, "SLEEP"); }},
    {kIncs, [](TranslatorState& st, int n) { rewriteCountSkip(st, n, "INCSKIP", ",0", ",0"); }},
    {kMov1, [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "MOVE", false); }},
    {kMovt, [](TranslatorState& st, int n) { sizedRename(st, n, "MOVE", st.size8); rewriteTableRead(st); }},
    {kNot1, [](TranslatorState& st, int n) { renameAndDropOperand(st, n, "NOTC"); }},
    {kPush, [](TranslatorState& st, int n) { sizedRename(st, n, "PUSH", st.size8); takeOperand(st); }},
    {kReti, [](TranslatorState&, int) {}},
    {kRets, [](TranslatorState& st, int n) { replaceMnemonic(st, n, "RETSKIP"); }},
    {kRorc, [](TranslatorState& st, int n) { sizedRename(st, n, "RRC", st.size4); takeOperand(st); }},
    {kSet1, [](TranslatorState& st, int n) { rewriteBitTest(st, n, "SET", "", true); }},
    {kStop, [](TranslatorState&, int) {}},
    {kSubc, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "SUBC", "", false); }},
    {kSubs, [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "SUBSKIP", ",CS", false); }},
    {kXor1, [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "XOR", false); }},
    {kBase, [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".BASE"); rewriteBaseDirective(st); }},
    // Length 5
    {kCalla, [](TranslatorState& st, int n) { renameTransfer(st, n, "CALL", "15^"); }},
    {kCallf, [](TranslatorState& st, int n) { renameTransfer(st, n, "CALL", "11^"); }},
    {kTcall, [](TranslatorState& st, int n) { renameTransfer(st, n, "GETICALL", ""); }},
    // Length 6
    {kSktclr, [](TranslatorState& st, int n) { rewriteBitTest(st, n, "TCLRSKIP", ",BS", true); }},
    {kPublic, [](TranslatorState& st, int n) { commentOutPublic(st, n); }},
};
// clang-format on

constexpr int kRows = static_cast<int>(std::size(kMnemonics));

/// The rows' actions in the order of NecWord.
struct ActionsByWord {
  Action of[kNecWordCount + 1] = {};  // NecWord::kNone has none
  constexpr ActionsByWord() {
    for (const MnemonicRow& row : kMnemonics) of[static_cast<int>(row.word)] = row.action;
  }
};
constexpr ActionsByWord kActions;

}  // namespace

int mnemonicCount() { return kRows; }

bool translates(NecWord word) { return kActions.of[static_cast<int>(word)] != nullptr; }

namespace {

/// A file's name that names no file of the run: a doubt, and in name the name as it reads, its
/// extension replaced by the outputs' (or kept in front of it).
void writeNameAsItReads(TranslatorState& st, std::string_view written, int column, Text& name) {
  Text& doubt = st.operand;  // "PORTS.INC beside MAIN.ASM"
  doubt.assign(written);
  doubt.append(" beside ");
  doubt.append(st.includes != nullptr ? st.includes->includerName() : st.inputName);
  noteDoubt(kestravo::Doubt::kNoSuchFile, doubt.view(), column);
  name.assign(written);
  if (!st.keepSourceExtension) {
    // The last point of the last part of the path, unless it begins that part (.hidden).
    for (int k = name.length(); k > 1 && name.at(k) != '/' && name.at(k) != '\\'; --k) {
      if (name.at(k) != '.') continue;
      if (name.at(k - 1) != '/' && name.at(k - 1) != '\\') name.truncate(k - 1);
      break;
    }
  }
  name.append(st.outputExtension);
}

/// The operand up to the comment as a file's name, put in place as the path of the file's
/// translation: blanks, a pair of parentheses and of quotes around it taken off, the file
/// found among the run's files (st.includes) and its translation's path written. Where none
/// is found, the name as it reads, its extension replaced by the outputs' (or kept in front
/// of it), a doubt. A blank between it and the word, which ends at wordEnd.
void writeTranslatedFileName(TranslatorState& st, int wordEnd) {
  const int start = st.pos;
  skipToStatementEnd(st);
  const int end = st.pos;
  const int fieldEnd = endBeforeBlanks(st, start, end);
  int from = start, to = fieldEnd;
  for (const char* pair : {"()", "''", "\"\""}) {
    if (to - from >= 2 && charAt(st, from) == pair[0] && charAt(st, to - 1) == pair[1]) ++from, --to;
    from = startAfterBlanks(st, from, to);
    to = endBeforeBlanks(st, from, to);
  }
  if (from == to) return;
  Text& name = st.scratch;
  const std::string_view written = st.line.slice(from, to - from);
  if (st.includes == nullptr || !st.includes->translationOf(written, name))
    writeNameAsItReads(st, written, sourceColumn(st, from), name);
  if (start == wordEnd) name.insert(1, " ");
  st.line.replace(start, fieldEnd - start, name.view());
  st.pos = start + name.length() + (end - fieldEnd);
}

}  // namespace

void applyWordRule(TranslatorState& st, const WordRule& rule, int wordLength) {
  st.ruleApplied = &rule;
  st.wordColumn = sourceColumn(st, st.identStart);
  switch (rule.action) {
    case WordRule::Action::kKeep:
      break;
    case WordRule::Action::kComment:
      st.line.insert(1, ";");
      break;
    case WordRule::Action::kReplace:
      replaceMnemonic(st, wordLength, rule.replacement);
      if (rule.operands == WordRule::Operands::kFile) {
        const int wordEnd = st.identStart + static_cast<int>(rule.replacement.size());
        skipBlanks(st);
        writeTranslatedFileName(st, wordEnd);
        st.pos = st.line.length();
        return;
      }
      if (rule.operands != WordRule::Operands::kAsWritten) {
        skipBlanks(st);
        if (atStatementEnd(st)) return;
        st.valuesFrom = st.pos;
        if (rule.operands == WordRule::Operands::kNames)
          rewriteNameList(st);
        else if (rule.operands == WordRule::Operands::kBits)
          rewriteBitValueList(st);
        else
          rewriteExpressionList(st);
        st.valuesTo = st.pos;
        return;
      }
      break;
  }
  st.pos = st.line.length();  // the rest stays as written, comment and all
}

namespace {

/// For a statement whose first word stands first without a colon and has no row: a directive
/// written behind the name it defines (NAME BIT 20H.0, NAME MACRO A,B), a whole word followed
/// by a blank, a comment or the end. When its word has a rule, the rule decides the statement;
/// when it is one of NEC's directives that take a name in front, or a typo of one, the
/// statement is left as written, named by the directive; unless the first word is one that
/// no name stands in front of (EXTRN BIT (F_DIRTY)). Either way the name goes to definedName and ident holds
/// the directive; true then. False, with nothing changed, for any other statement. nameHasRule: the name has
/// a rule of its own (which then decides, unless the directive's does).
bool decideByDirectiveBehindName(TranslatorState& st, bool nameHasRule) {
  const int at = st.pos;  // on the word behind the name
  if (!inClass(charAt(st, at), kLetterByte)) return false;
  const Ident name = st.ident;
  const int nameStart = st.identStart;
  const int nameEnd = st.identEnd;
  readIdentifier(st);
  const char behind = charAt(st, st.pos);
  const bool whole = !st.ident.empty() && (inClass(behind, kBlankByte) || inClass(behind, kStatementEndByte));
  const WordRule* rule = whole && st.words != nullptr ? st.words->find(st.ident.view()) : nullptr;
  // A typo of a directive that defines the name in front (DEBNCE EUQ 4) is found before the
  // name's rule: the statement is left as written, named by the typo; a rule for the typo
  // itself decides it.
  const bool directive = whole && definesNameInFront(st.ident.view());
  const bool typo = whole && rule == nullptr && !directive && !likelyMeant(st.ident.view(), true).empty();
  if ((rule != nullptr || typo || (directive && !nameHasRule)) && !neverBehindName(name.view())) {
    st.definedName = name;
    if (rule != nullptr) {
      applyWordRule(st, *rule, st.identEnd - st.identStart);
    } else {
      st.leftAsWritten = true;
      st.pos = at;  // what stands behind the name is what is left over, as for any first word
    }
    return true;
  }
  st.ident = name;
  st.identStart = nameStart;
  st.identEnd = nameEnd;
  st.pos = at;
  return false;
}

}  // namespace

void translateInstruction(TranslatorState& st, bool standsFirst) {
  st.wordColumn = sourceColumn(st, st.identStart);
  skipBlanks(st);
  const int sourceLength = st.ident.length();
  const std::uint64_t key = st.ident.key();
  const Action action = kActions.of[static_cast<int>(necWordOf(key))];
  // Of the words with a row, a rule may decide PUBLIC's statements.
  const bool mayHaveRule = st.words != nullptr && (action == nullptr || key == wordKey("PUBLIC"));
  const WordRule* rule = mayHaveRule ? st.words->find(st.ident.view()) : nullptr;
  if (action != nullptr && rule == nullptr) {
    action(st, sourceLength);
  } else if (action == nullptr && standsFirst && decideByDirectiveBehindName(st, rule != nullptr)) {
    // decided by the directive behind the name, or named by it
  } else if (rule != nullptr) {
    applyWordRule(st, *rule, st.identEnd - st.identStart);
  } else {
    st.leftAsWritten = true;
  }
}

}  // namespace kestravo::general
