#pragma once

// The texts the program shows of itself: the banner in front of a one-file run, and --help.
//
// Tested by: the fixtures help and help_slash_question (tests/fixtures) and every fixture of
// a one-file run without /Q (the banner).

#include "io/text_io.h"

namespace kestravo {

/// Writes the banner, a line each.
void writeBanner(OutputBuffer& con);

/// Writes --help's text: the banner, then the switches and forms.
void writeHelp(OutputBuffer& con);

}  // namespace kestravo
