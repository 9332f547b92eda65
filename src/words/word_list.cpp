/*
 * Keeps the rules in the order added and finds them through a separate open-addressing table whose
 * slots hold indexes into that order. Adding enlarges the table before it is more than half full,
 * so the probes of both lookups end at an empty slot. The lookups return pointers into the rule
 * vector, which a later add may invalidate.
 */
#include "words/word_list.h"

#include <algorithm>
#include <bit>

#include "io/slot_hash.h"

namespace kestravo::words {

namespace {

/// The key of a word of 1 to 8 bytes: its bytes, the first the highest.
std::uint64_t keyOfBytes(std::string_view word) {
  std::uint64_t key = 0;
  for (const char c : word) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

/// A word's hash key: a short word's key, a longer one's FNV-1a over its bytes.
std::uint64_t hashKeyOf(std::string_view word) {
  if (word.size() <= 8) return keyOfBytes(word);
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const char c : word) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h;
}

}  // namespace

void WordList::add(WordRule rule) {
  rules_.push_back(std::move(rule));
  if (2 * rules_.size() > slots_.size()) {
    // The ninth rule makes 18 exceed 16 slots, so the table becomes bit_ceil(36) = 64; every rule
    // is placed anew because its first slot is worked out from the table's size.
    slots_.assign(std::bit_ceil(std::max<size_t>(16, 4 * rules_.size())), Slot{});
    for (size_t k = 0; k < rules_.size(); ++k) place(k);
    return;
  }
  place(rules_.size() - 1);
}

void WordList::place(size_t k) {
  const std::string& word = rules_[k].word;
  size_t at = firstSlot(hashKeyOf(word));
  while (slots_[at].rule != 0) at = (at + 1) & (slots_.size() - 1);
  // A longer word stores key 0; its length above 8 keeps findKey from matching it.
  slots_[at] = {word.size() <= 8 ? keyOfBytes(word) : 0, static_cast<std::uint32_t>(k + 1),
                static_cast<std::uint32_t>(word.size())};
}

size_t WordList::firstSlot(std::uint64_t hashKey) const {
  // The size is a power of two, so 64 slots give 6.
  return slotOf(hashKey, std::countr_zero(slots_.size()));
}

const WordRule* WordList::find(std::string_view word) const {
  if (!word.empty() && word.size() <= 8) return findKey(keyOfBytes(word), static_cast<int>(word.size()));
  if (slots_.empty()) return nullptr;
  for (size_t at = firstSlot(hashKeyOf(word));; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.rule == 0) return nullptr;
    if (slot.length == word.size() && rules_[slot.rule - 1].word == word) return &rules_[slot.rule - 1];
  }
}

const WordRule* WordList::findKey(std::uint64_t key, int length) const {
  if (slots_.empty()) return nullptr;
  for (size_t at = firstSlot(key);; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.rule == 0) return nullptr;
    // Key and length together identify a short word, so its bytes need no comparing.
    if (slot.key == key && slot.length == static_cast<std::uint32_t>(length)) return &rules_[slot.rule - 1];
  }
}

}  // namespace kestravo::words
