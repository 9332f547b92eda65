#include "io/interruption.h"

#include <cstring>

#include "io/byte_stream.h"
#include "io/output_file.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#endif

namespace kestravo {

namespace {

/// Writes the message line, in one write, before the process ends.
void tellInterrupted(const char* signalName) {
  char line[96] = "";
#ifdef _WIN32
  const bool terminal = _isatty(2) != 0;
#else
  const bool terminal = isatty(2) != 0;
#endif
  // On a terminal the line starts afresh: behind the ^C or a line of stars.
  if (terminal) std::strcat(line, kMessageEnd);
  std::strcat(line, "kestravo: interrupted by ");
  std::strcat(line, signalName);
  std::strcat(line, kMessageEnd);
#ifdef _WIN32
  (void)_write(2, line, static_cast<unsigned>(std::strlen(line)));
#else
  (void)!::write(2, line, std::strlen(line));
#endif
}

#ifdef _WIN32

BOOL WINAPI onConsoleEvent(DWORD event) {
  const char* name = event == CTRL_C_EVENT       ? "Ctrl-C"
                     : event == CTRL_BREAK_EVENT ? "Ctrl-Break"
                                                 : "the console closing";
  removeTemporariesAndHold();
  tellInterrupted(name);
  return FALSE;  // the default handler ends the process
}

#else

struct Caught {
  int number;
  const char* name;
};
constexpr Caught kCaught[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

sigset_t caughtSignals;

/// The thread that waits for the signals, which every other thread keeps blocked: it does
/// its work as an ordinary thread, not in a signal handler.
void* waitForSignal(void*) {
  int number = 0;
  while (sigwait(&caughtSignals, &number) != 0) {
  }
  const char* name = "a signal";
  for (const Caught& c : kCaught)
    if (c.number == number) name = c.name;
  removeTemporariesAndHold();
  tellInterrupted(name);
  // Raised again with its default action, so that the caller learns how the run ended.
  std::signal(number, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, number);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  std::raise(number);
  _exit(128 + number);
}

#endif

}  // namespace

bool catchInterruptions() {
#ifdef _WIN32
  return SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
#else
  sigemptyset(&caughtSignals);
  for (const Caught& c : kCaught) {
    struct sigaction now {};
    if (sigaction(c.number, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
      sigaddset(&caughtSignals, c.number);
  }
  sigset_t before;
  if (pthread_sigmask(SIG_BLOCK, &caughtSignals, &before) != 0) return false;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, waitForSignal, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
#endif
}

}  // namespace kestravo
