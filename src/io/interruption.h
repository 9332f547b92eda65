#pragma once

// Ctrl-C and the signals that end a run: the temporary outputs are removed, earlier outputs
// stay as they were, and the signal ends the program as it would have.
//
// Tested by: tests/e2e/interrupt_test.cpp.

namespace kestravo {

/// From now on, an interruption (Ctrl-C, SIGINT, SIGTERM or SIGHUP; on Windows Ctrl-C, Ctrl-Break
/// or the console closing) removes the temporaries of the outputs not yet complete, writes
/// "kestravo: interrupted by SIGNAL" to standard error and ends the process as the signal
/// asks: raised again with its default action. A signal the process was started to ignore
/// stays ignored. Call before any other thread starts; false when it could not be set up,
/// and then the signals keep their default actions.
bool catchInterruptions();

}  // namespace kestravo
