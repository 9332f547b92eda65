#include "vocabulary/nec_words.h"

#include <iterator>

#include "calm/words.h"

namespace kestravo::vocabulary {

bool isTranslatedWord(std::string_view word) {
  const std::uint64_t key = wordKey(word);
  if (key == 0) return false;
  if (necWordOf(key) != NecWord::kNone) return true;
  for (std::string_view definition : kDefinitionWords)
    if (key == wordKey(definition)) return true;
  return false;
}

namespace {

/// NEC's own directives that KESTRAVO leaves as written and that stand one edit from a word it
/// translates, or behind a name from a directive that defines it (DBIT beside BIT): no typos.
constexpr std::string_view kNecDirectivesNearTranslatedWords[] = {
    "ENDM", "ENDS", "ENDP", "REPT", "BSEG", "DW", "DD", "DT", "DQ", "IF", "DBIT"};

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
    for (const DirectiveBehindName& directive : kDirectivesBehindName)
      slots_[free(directive.key)] = directive.key;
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
    for (size_t at = slotOf(key);; at = Hash::next(at)) {
      if (slots_[at] == 0) return {};
      if ((slots_[at] & kKeyBits) != key) continue;
      const size_t directive = slots_[at] >> 56 & 7;
      return directive == 0 ? std::string_view() : kDirectivesBehindName[directive - 1].word;
    }
  }

 private:
  using Hash = SlotHash<13>;  // more than twice the words
  static constexpr size_t kSlots = Hash::kSlots;
  static constexpr std::uint64_t kKeyBits = (std::uint64_t{1} << 56) - 1;
  static constexpr size_t slotOf(std::uint64_t key) { return Hash::slotOf(key); }

  /// The slot of key, or the free one where it goes.
  constexpr size_t free(std::uint64_t key) const {
    size_t at = slotOf(key);
    while (slots_[at] != 0 && (slots_[at] & kKeyBits) != key) at = Hash::next(at);
    return at;
  }

  constexpr void add(const char* variant, size_t length, size_t directive, int rank) {
    std::uint64_t key = 0;
    for (size_t j = 0; j < length; ++j) key = key << 8 | static_cast<unsigned char>(variant[j]);
    const size_t at = free(key);
    if (slots_[at] != 0 && (slots_[at] >> 56 & 7) == 0) return;  // a directive itself
    if (slots_[at] == 0 || rank < static_cast<int>(slots_[at] >> 59))
      slots_[at] =
          key | static_cast<std::uint64_t>(directive + 1) << 56 | static_cast<std::uint64_t>(rank) << 59;
  }

  std::uint64_t slots_[kSlots] = {};
};
constexpr TyposBehindName kTyposBehindName;

/// The order in which a typo's words are weighed: where a word is as near to two, the first
/// is meant. Shorter words first.
constexpr NecWord kTypoOrder[] = {
    NecWord::kBr,    NecWord::kDi,    NecWord::kEi,    NecWord::kIn,     NecWord::kOr,     NecWord::kDb,
    NecWord::kDs,    NecWord::kAnd,   NecWord::kBra,   NecWord::kMov,    NecWord::kNop,    NecWord::kNot,
    NecWord::kOr1,   NecWord::kOut,   NecWord::kPop,   NecWord::kRet,    NecWord::kSel,    NecWord::kSke,
    NecWord::kSkf,   NecWord::kSkt,   NecWord::kTbr,   NecWord::kXch,    NecWord::kXor,    NecWord::kEnd,
    NecWord::kOrg,   NecWord::kAddc,  NecWord::kAdds,  NecWord::kAnd1,   NecWord::kBrcb,   NecWord::kCall,
    NecWord::kClr1,  NecWord::kDecs,  NecWord::kGeti,  NecWord::kHalt,   NecWord::kIncs,   NecWord::kMov1,
    NecWord::kMovt,  NecWord::kNot1,  NecWord::kPush,  NecWord::kReti,   NecWord::kRets,   NecWord::kRorc,
    NecWord::kSet1,  NecWord::kStop,  NecWord::kSubc,  NecWord::kSubs,   NecWord::kXor1,   NecWord::kBase,
    NecWord::kCalla, NecWord::kCallf, NecWord::kTcall, NecWord::kSktclr, NecWord::kPublic,
};
static_assert(std::size(kTypoOrder) == kNecWordCount);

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
  for (NecWord known : kTypoOrder) consider(spellingOf(known));
  for (std::string_view definition : kDefinitionWords) consider(definition);
  return best;
}

bool neverBehindName(std::string_view word) { return neverBehindName(wordKey(word)); }

bool neverBehindName(std::uint64_t key) {
  // NEC's directives that begin their statement, and the uCOM-75X assembler's conditional
  // and macro directives; each of at most eight bytes, told by its key.
  switch (key) {
    case wordKey("EXTRN"):
    case wordKey("EXTBIT"):
    case wordKey("PUBLIC"):
    case wordKey("NAME"):
    case wordKey("TITLE"):
    case wordKey("SUBTITLE"):
    case wordKey("END"):
    case wordKey("ORG"):
    case wordKey("IF"):
    case wordKey("IFDEF"):
    case wordKey("IFNDEF"):
    case wordKey("ELSE"):
    case wordKey("ELSEIF"):
    case wordKey("ENDIF"):
    case wordKey("ENDM"):
    case wordKey("EXITM"):
    case wordKey("LOCAL"):
    case wordKey("REPT"):
    case wordKey("IRP"):
    case wordKey("IRPC"):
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

}  // namespace kestravo::vocabulary
