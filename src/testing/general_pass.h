#pragma once

#include <string>

#include "testing/translate_text.h"

namespace kestravo {

/// The serial pass of the general core alone over input in memory; with fastCore, that of the
/// fast core (the program's).
inline PassOutput translateWithGeneralCore(const std::string& input, const PassOptions& options,
                                           bool fastCore = false) {
  return translateTextWith(input, options, nullptr, fastCore ? Core::kFast : Core::kGeneral);
}

/// The serial pass of the fast core (with the general core behind it) over input in memory.
inline PassOutput translateWithFastCore(const std::string& input, const PassOptions& options) {
  return translateTextWith(input, options);
}

}  // namespace kestravo
