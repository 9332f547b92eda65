#include <cstdio>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "driver/program.h"
#include "io/byte_stream.h"
#include "io/interruption.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define KESTRAVO_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>

#include <csignal>
#define KESTRAVO_ISATTY(fd) isatty(fd)
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  // A reader that goes away, or a file size limit, shows as a failed write, so that
  // temporaries are removed and the earlier outputs stay as they were.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // Ctrl-C and the like remove the outputs not yet complete before the run ends.
  kestravo::catchInterruptions();
  try {
    // Gives the C++ streams buffers of their own, which a memory cap may refuse.
    std::ios::sync_with_stdio(false);
  } catch (const std::bad_alloc&) {
    std::fputs("kestravo: out of memory", stderr);
    std::fputs(kestravo::kMessageEnd, stderr);
    return kestravo::kExitFailure;
  }
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  kestravo::ConsoleStreams console{std::cin, std::cout, std::cerr, KESTRAVO_ISATTY(1) != 0,
                                   KESTRAVO_ISATTY(2) != 0};
  const int status = kestravo::runProgram(args, console);
#ifndef _WIN32
  if (status == kestravo::kExitBrokenPipe) {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
#endif
  return status;
}
