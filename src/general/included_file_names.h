#pragma once

// What the general core asks of the run's files when a word list's file rule names one: the
// path of the file's translation, relative to the including file's (the driver answers; the
// core knows no file system). Finding allocates nothing.
//
// Tested by: driver/included_files_test.cpp; the fixture port_a_real_tree.

#include <string_view>

#include "general/short_string.h"

namespace kestravo::general {

/// How a run finds the files that its statements name (a word list's file rule, $INCLUDE =
/// .INS file) and names their translations: the driver knows the files, the translation asks.
class IncludedFiles {
 public:
  virtual ~IncludedFiles() = default;

  /// Puts into `into` the path of the translation of the file named `written` (its path as
  /// the including file writes it, relative to that file, letter case aside), relative to the
  /// including file's translation; false when the run has no such file.
  virtual bool translationOf(std::string_view written, ShortString<4096>& into) const = 0;

  /// The including file's name, as a doubt names it ("no file PORTS.INC beside MAIN.ASM").
  virtual std::string_view includerName() const = 0;
};

}  // namespace kestravo::general
