#pragma once

#include <string>
#include <string_view>

namespace kestravo {

/// Translates input in memory in several modes and checks what must hold for every input.
/// Returns an empty text when every property holds, else a description of the first failure.
std::string checkTranslationProperties(std::string_view input);

}  // namespace kestravo
