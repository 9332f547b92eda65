/*
 * Gathers the words left as written, the control words and any PUBLIC statements made comments
 * into one list of uses, then writes the starting word list made from it and the given rules.
 */
#include "report/words.h"

#include <string>
#include <vector>

#include "words/starting_word_list.h"

namespace kestravo {

void writeWordList(OutputBuffer& out, const Totals& t, const words::WordList* words) {
  std::vector<WordUse> uses;
  for (const auto* byWord : {&t.leftByWord, &t.controlWords})
    for (const auto& [word, n] : *byWord) uses.push_back({word, n.statements, n.files, n.names});
  if (t.publicMadeComments.statements > 0)
    uses.push_back({"PUBLIC", t.publicMadeComments.statements, t.publicMadeComments.files, {}});
  out.write(startingWordList(words, std::move(uses)));
}

}  // namespace kestravo
