/*
 * Turns the failures of a run into a line on the error stream and an exit status. Messages are
 * flushed at once, so they are out before the run ends.
 */
#include "driver/exit_status.h"

#include <cerrno>
#include <cstring>

#include "io/byte_stream.h"

namespace kestravo {

std::string reasonText(int errorNumber) {
  return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : std::string("input/output error");
}

void tell(std::ostream& err, std::string_view message, std::string_view detail) {
  err << "kestravo: " << message;
  if (!detail.empty()) err << ": " << detail;
  err << kMessageEnd;
  err.flush();
}

int failWith(std::ostream& err, std::string_view message, std::string_view detail) {
  tell(err, message, detail);
  return kExitFailure;
}

int outOfMemory(std::ostream& err, std::string_view inputName) {
  // Written piece by piece: nothing is allocated for the message.
  err << "kestravo: ";
  if (!inputName.empty()) err << "cannot translate " << inputName << ": ";
  err << "out of memory" << kMessageEnd;
  err.flush();
  return kExitFailure;
}

int consoleFailed(int errorNumber, std::ostream& err) {
  // EPIPE means the reader has gone, so nothing is told; any other number, 0 included, gives a
  // message and status 2.
  if (errorNumber == EPIPE) return kExitBrokenPipe;
  return failWith(err, "cannot write to the console", reasonText(errorNumber));
}

}  // namespace kestravo
