#include "general/word_list.h"

#include <algorithm>

namespace kestravo::general {

void WordList::add(WordRule rule) {
  rules_.push_back(std::move(rule));
  byWord_.insert(std::upper_bound(byWord_.begin(), byWord_.end(), rules_.back().word,
                                  [this](const std::string& w, size_t k) { return w < rules_[k].word; }),
                 rules_.size() - 1);
}

const WordRule* WordList::find(std::string_view word) const {
  const auto at = std::lower_bound(byWord_.begin(), byWord_.end(), word,
                                   [this](size_t k, std::string_view w) { return rules_[k].word < w; });
  return at != byWord_.end() && rules_[*at].word == word ? &rules_[*at] : nullptr;
}

}  // namespace kestravo::general
