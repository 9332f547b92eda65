#include "general/dispatch.h"

#include <array>

#include "calm/words.h"

#include "general/expression.h"
#include "general/report.h"
#include "general/rewriters.h"
#include "general/scanner.h"

namespace kestravo::general {

namespace {

using Action = void (*)(TranslatorState& st, int sourceLength);

struct MnemonicRow {
  std::string_view nec;
  Action action;
  std::uint64_t key = wordKey(nec);
};

/// Renames the mnemonic to the CALM name followed by a size suffix; the operand is stepped
/// over and stays as written.
void sizedRename(TranslatorState& st, int sourceLength, std::string_view name, const Ident& size) {
  st.ident.assign(name);
  st.ident.append(size.view());
  replaceMnemonic(st, sourceLength, st.ident.view());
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

// The whole NEC vocabulary, in comparison order within each length; one row a line.
// clang-format off
const MnemonicRow kMnemonics[] = {
    // Length 2
    {"BR", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "JUMP"); rewriteTransferTarget(st, "14^"); }},
    {"DI", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "IOFF"); rewriteImmediate(st); }},
    {"EI", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "ION"); rewriteImmediate(st); }},
    {"IN", [](TranslatorState& st, int n) { rewriteInOut(st, n); }},
    {"OR", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "OR", "", false); }},
    {"DB", [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".DATA.8"); translateDataList(st); }},
    {"DS", [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".BLK.8"); rewriteSingleExpression(st); }},
    // Length 3
    {"AND", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "AND", "", false); }},
    {"BRA", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "JUMP"); rewriteTransferTarget(st, "15^"); }},
    {"MOV", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "MOVE", "", true); }},
    {"NOP", [](TranslatorState&, int) {}},
    {"NOT", [](TranslatorState& st, int n) { sizedRename(st, n, "NOT", st.size4); takeOperand(st); }},
    {"OR1", [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "OR", false); }},
    {"OUT", [](TranslatorState& st, int n) { rewriteInOut(st, n); }},
    {"POP", [](TranslatorState& st, int n) { sizedRename(st, n, "POP", st.size8); takeOperand(st); }},
    {"RET", [](TranslatorState&, int) {}},
    {"SEL", [](TranslatorState& st, int) { rewriteBankSelect(st); }},
    {"SKE", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "COMPSKIP", ",EQ", false); }},
    {"SKF", [](TranslatorState& st, int n) { rewriteBitTest(st, n, "TESTSKIP", ",BC", true); }},
    {"SKT", [](TranslatorState& st, int n) { rewriteBitTest(st, n, "TESTSKIP", ",BS", true); }},
    {"TBR", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "GETIJUMP"); rewriteTransferTarget(st, ""); }},
    {"XCH", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "EX", "", true); }},
    {"XOR", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "XOR", "", false); }},
    {"END", [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".END"); skipToStatementEnd(st); }},
    {"ORG", [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".LOC"); rewriteSingleExpression(st); }},
    // Length 4
    {"ADDC", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "ADDC", "", false); }},
    {"ADDS", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "ADDSKIP", ",CS", false); }},
    {"AND1", [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "AND", false); }},
    {"BRCB", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "JUMP"); rewriteTransferTarget(st, "!"); }},
    {"CALL", [](TranslatorState& st, int) { rewriteTransferTarget(st, "14^"); }},
    {"CLR1", [](TranslatorState& st, int n) { rewriteBitTest(st, n, "CLR", "", true); }},
    {"DECS", [](TranslatorState& st, int n) { rewriteCountSkip(st, n, "DECSKIP", ",15", ",255"); }},
    {"GETI", [](TranslatorState& st, int) { rewriteTableOperand(st, "", ""); }},
    {"HALT", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "SLEEP"); }},
    {"INCS", [](TranslatorState& st, int n) { rewriteCountSkip(st, n, "INCSKIP", ",0", ",0"); }},
    {"MOV1", [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "MOVE", false); }},
    {"MOVT", [](TranslatorState& st, int n) { sizedRename(st, n, "MOVE", st.size8); rewriteTableRead(st); }},
    {"NOT1", [](TranslatorState& st, int n) { renameAndDropOperand(st, n, "NOTC"); }},
    {"PUSH", [](TranslatorState& st, int n) { sizedRename(st, n, "PUSH", st.size8); takeOperand(st); }},
    {"RETI", [](TranslatorState&, int) {}},
    {"RETS", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "RETSKIP"); }},
    {"RORC", [](TranslatorState& st, int n) { sizedRename(st, n, "RRC", st.size4); takeOperand(st); }},
    {"SET1", [](TranslatorState& st, int n) { rewriteBitTest(st, n, "SET", "", true); }},
    {"STOP", [](TranslatorState&, int) {}},
    {"SUBC", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "SUBC", "", false); }},
    {"SUBS", [](TranslatorState& st, int n) { rewriteTwoOperand(st, n, "SUBSKIP", ",CS", false); }},
    {"XOR1", [](TranslatorState& st, int n) { rewriteBitLogic(st, n, "XOR", false); }},
    {"BASE", [](TranslatorState& st, int n) { replaceMnemonic(st, n, ".BASE"); rewriteBaseDirective(st); }},
    // Length 5
    {"CALLA", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "CALL"); rewriteTransferTarget(st, "15^"); }},
    {"CALLF", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "CALL"); rewriteTransferTarget(st, "11^"); }},
    {"TCALL", [](TranslatorState& st, int n) { replaceMnemonic(st, n, "GETICALL"); rewriteTransferTarget(st, ""); }},
    // Length 6
    {"SKTCLR", [](TranslatorState& st, int n) { rewriteBitTest(st, n, "TCLRSKIP", ",BS", true); }},
    {"PUBLIC", [](TranslatorState& st, int n) { commentOutPublic(st, n); }},
};
// clang-format on

constexpr int kRows = static_cast<int>(std::size(kMnemonics));

/// The rows by key, in an open-addressing table: a key's first slot comes from the top bits
/// of the key times an odd constant; when that slot is taken, the next free one is used.
/// The constant is chosen so that every row sits in its first slot: a mnemonic is then found
/// with one comparison.
class RowsByKey {
 public:
  RowsByKey() {
    for (const MnemonicRow& row : kMnemonics) {
      int slot = home(row.key);
      while (keys_[static_cast<size_t>(slot)] != 0) slot = (slot + 1) % kSlots;
      keys_[static_cast<size_t>(slot)] = row.key;
      actions_[static_cast<size_t>(slot)] = row.action;
    }
  }

  /// The action of the row with this key, or nullptr; key 0 is no row.
  Action find(std::uint64_t key) const {
    for (int slot = home(key);; slot = (slot + 1) % kSlots) {
      if (keys_[static_cast<size_t>(slot)] == key) return actions_[static_cast<size_t>(slot)];
      if (keys_[static_cast<size_t>(slot)] == 0) return nullptr;
    }
  }

  /// How many rows sit in their first slot.
  int rowsAtHome() const {
    int count = 0;
    for (int slot = 0; slot < kSlots; ++slot)
      if (keys_[static_cast<size_t>(slot)] != 0 && home(keys_[static_cast<size_t>(slot)]) == slot) ++count;
    return count;
  }

 private:
  static constexpr int kSlots = 128;  // more than twice the rows, so searches stay short
  static int home(std::uint64_t key) { return static_cast<int>((key * 0xD35B9DED7350A53Du) >> 57); }

  std::array<std::uint64_t, kSlots> keys_{};
  std::array<Action, kSlots> actions_{};
};
const RowsByKey kRowsByKey;

}  // namespace

int mnemonicCount() { return kRows; }

bool isTranslatedWord(std::string_view word) {
  const std::uint64_t key = wordKey(word);
  if (key == 0) return false;
  return kRowsByKey.find(key) != nullptr || key == wordKey("EQU") || key == wordKey("SET") ||
         key == wordKey("CSEG") || key == wordKey("DSEG");
}

int mnemonicsFoundAtOnce() { return kRowsByKey.rowsAtHome(); }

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
    while (from < to && inClass(charAt(st, from), kBlankByte)) ++from;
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

/// NEC's own directives that KESTRAVO leaves as written and that stand one edit from a word it
/// translates, or behind a name from a directive that defines it (DBIT beside BIT): no typos.
constexpr std::string_view kNecDirectivesNearTranslatedWords[] = {"ENDM", "ENDS", "ENDP", "REPT", "BSEG", "DW",
                                                                 "DD",   "DT",   "DQ",   "IF",   "DBIT"};

/// The directives that define the name in front of them, with their keys: the words a word
/// behind a name may be a typo of.
struct DirectiveBehindName {
  std::string_view word;
  std::uint64_t key = wordKey(word);
};
constexpr DirectiveBehindName kDirectivesBehindName[] = {{"EQU"}, {"SET"},   {"CSEG"}, {"DSEG"},
                                                         {"BIT"}, {"MACRO"}, {"BSEG"}};

/// The words one edit from those directives (two neighbours swapped, a byte too many or too
/// few, another in place of one; of the bytes a name holds), each with the directive it is one
/// edit from: where it is one edit from two, the nearer by kind of edit, else the first.
/// Found by key, so that a word behind a name is told with one probe; made when the program is
/// compiled. A slot holds a word's key (at most 7 bytes) in its low 56 bits and, above them, the
/// directive's index + 1 (0 for a directive itself, which is no typo) and the kind of edit.
class TyposBehindName {
 public:
  constexpr TyposBehindName() {
    constexpr std::string_view kNameBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?_";
    for (const DirectiveBehindName& directive : kDirectivesBehindName) slots_[free(directive.key)] = directive.key;
    for (size_t d = 0; d < std::size(kDirectivesBehindName); ++d) {
      const std::string_view word = kDirectivesBehindName[d].word;
      const size_t n = word.size();
      char variant[8] = {};
      for (size_t k = 0; k + 1 < n; ++k) {  // two neighbours swapped
        if (word[k] == word[k + 1]) continue;
        for (size_t j = 0; j < n; ++j) variant[j] = word[j];
        variant[k] = word[k + 1];
        variant[k + 1] = word[k];
        add(variant, n, d, 0);
      }
      for (size_t k = 0; k <= n; ++k)  // a byte too many
        for (char c : kNameBytes) {
          for (size_t j = 0; j < k; ++j) variant[j] = word[j];
          variant[k] = c;
          for (size_t j = k; j < n; ++j) variant[j + 1] = word[j];
          add(variant, n + 1, d, 1);
        }
      for (size_t k = 0; k < n; ++k) {  // a byte too few
        for (size_t j = 0, v = 0; j < n; ++j)
          if (j != k) variant[v++] = word[j];
        add(variant, n - 1, d, 2);
      }
      for (size_t k = 0; k < n; ++k)  // another byte in place of one
        for (char c : kNameBytes) {
          if (c == word[k]) continue;
          for (size_t j = 0; j < n; ++j) variant[j] = word[j];
          variant[k] = c;
          add(variant, n, d, 3);
        }
    }
  }

  /// The directive that the word of this key is one edit from; empty for none (and for a
  /// directive itself).
  std::string_view meant(std::uint64_t key) const {
    for (size_t at = slotOf(key);; at = (at + 1) % kSlots) {
      if (slots_[at] == 0) return {};
      if ((slots_[at] & kKeyBits) != key) continue;
      const size_t directive = slots_[at] >> 56 & 7;
      return directive == 0 ? std::string_view() : kDirectivesBehindName[directive - 1].word;
    }
  }

 private:
  static constexpr size_t kSlots = 8192;  // more than twice the words
  static constexpr std::uint64_t kKeyBits = (std::uint64_t{1} << 56) - 1;
  static constexpr size_t slotOf(std::uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 51); }

  /// The slot of key, or the free one where it goes.
  constexpr size_t free(std::uint64_t key) const {
    size_t at = slotOf(key);
    while (slots_[at] != 0 && (slots_[at] & kKeyBits) != key) at = (at + 1) % kSlots;
    return at;
  }

  constexpr void add(const char* variant, size_t length, size_t directive, int rank) {
    std::uint64_t key = 0;
    for (size_t j = 0; j < length; ++j) key = key << 8 | static_cast<unsigned char>(variant[j]);
    const size_t at = free(key);
    if (slots_[at] != 0 && (slots_[at] >> 56 & 7) == 0) return;  // a directive itself
    if (slots_[at] == 0 || rank < static_cast<int>(slots_[at] >> 59))
      slots_[at] = key | static_cast<std::uint64_t>(directive + 1) << 56 | static_cast<std::uint64_t>(rank) << 59;
  }

  std::uint64_t slots_[kSlots] = {};
};
constexpr TyposBehindName kTyposBehindName;

/// True for a word that is no typo: one that KESTRAVO translates, or one of NEC's own
/// directives near such a word.
bool isKnownWord(std::string_view word) {
  if (isTranslatedWord(word)) return true;
  for (std::string_view directive : kNecDirectivesNearTranslatedWords)
    if (word == directive) return true;
  return false;
}

}  // namespace

std::string_view likelyMeant(std::string_view word, bool behindName) {
  std::string_view best;
  int bestRank = 4;
  const auto consider = [&](std::string_view known) {
    const int rank = calm::oneEditRank(word, known);
    if (rank < bestRank) bestRank = rank, best = known;
  };
  if (behindName) {
    // Most words behind a name are operands, one edit from none of these: one probe tells them.
    if (word.size() < 2 || word.size() > 6) return {};
    const std::string_view meant = kTyposBehindName.meant(wordKey(word));
    return meant.empty() || isKnownWord(word) ? std::string_view() : meant;
  }
  if (word.size() < 2 || isKnownWord(word)) return {};
  for (const MnemonicRow& row : kMnemonics) consider(row.nec);
  for (std::string_view definition : {"EQU", "SET", "CSEG", "DSEG"}) consider(definition);
  return best;
}

bool neverBehindName(std::string_view word) { return neverBehindName(wordKey(word)); }

bool neverBehindName(std::uint64_t key) {
  // NEC's directives that begin their statement, and the uCOM-75X assembler's conditional
  // and macro directives; each of at most eight bytes, told by its key.
  switch (key) {
    case wordKey("EXTRN"): case wordKey("EXTBIT"): case wordKey("PUBLIC"): case wordKey("NAME"):
    case wordKey("TITLE"): case wordKey("SUBTITLE"): case wordKey("END"): case wordKey("ORG"):
    case wordKey("IF"): case wordKey("IFDEF"): case wordKey("IFNDEF"): case wordKey("ELSE"):
    case wordKey("ELSEIF"): case wordKey("ENDIF"): case wordKey("ENDM"): case wordKey("EXITM"):
    case wordKey("LOCAL"): case wordKey("REPT"): case wordKey("IRP"): case wordKey("IRPC"):
    case wordKey("BASE"):
      return true;
    default:
      return false;
  }
}

bool ruleMayDecide(std::string_view word) {
  return !isTranslatedWord(word) || word == "PUBLIC" || word == "CSEG" || word == "DSEG";
}

bool definesNameInFront(std::string_view word) {
  for (std::string_view directive : {"BIT", "MACRO", "BSEG"})
    if (word == directive) return true;
  return false;
}

namespace {

/// For a statement whose first word stands first without a colon and has no row: a directive
/// written behind the name it defines (NAME BIT 20H.0, NAME MACRO A,B), a whole word followed
/// by a blank, a comment or the end. When its word has a rule, the rule decides the statement;
/// when it is one of NEC's directives that take a name in front, or a typo of one, the
/// statement is left as written, named by the directive; unless the first word is one that
/// no name stands in front of (EXTRN BIT (F_DIRTY)). Either way the name goes to definedName and ident holds the
/// directive; true then. False, with nothing changed, for any other statement. nameHasRule: the
/// name has a rule of its own (which then decides, unless the directive's does).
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
  if ((rule != nullptr || typo || (directive && !nameHasRule)) &&
      !neverBehindName(name.view())) {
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
  const Action action = key != 0 ? kRowsByKey.find(key) : nullptr;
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
