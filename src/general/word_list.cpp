#include "general/word_list.h"

#include <algorithm>
#include <bit>

namespace kestravo::general {

namespace {

/// A word's hash (FNV-1a over its bytes): a lookup costs a few instructions a byte where a
/// directive line's word is looked up.
std::uint64_t hashOf(std::string_view word) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const char c : word) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h;
}

}  // namespace

void WordList::add(WordRule rule) {
  rules_.push_back(std::move(rule));
  if (2 * rules_.size() > slots_.size()) {
    slots_.assign(std::bit_ceil(std::max<size_t>(16, 4 * rules_.size())), 0);
    for (size_t k = 0; k < rules_.size(); ++k) {
      size_t at = hashOf(rules_[k].word) & (slots_.size() - 1);
      while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = static_cast<std::uint32_t>(k + 1);
    }
    return;
  }
  size_t at = hashOf(rules_.back().word) & (slots_.size() - 1);
  while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
  slots_[at] = static_cast<std::uint32_t>(rules_.size());
}

const WordRule* WordList::find(std::string_view word) const {
  if (slots_.empty()) return nullptr;
  for (size_t at = hashOf(word) & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
    const std::uint32_t k = slots_[at];
    if (k == 0) return nullptr;
    if (rules_[k - 1].word == word) return &rules_[k - 1];
  }
}

}  // namespace kestravo::general
