/*
 * Puts the console text of files finished on several threads into one order. turn_ is the index of
 * the file that may print; only finish moves it on, so each file must be finished once, or those
 * behind it are never shown. The turn, the counts and the kept texts change under one mutex.
 */
#include "driver/console_order.h"

#include <new>

#include "driver/exit_status.h"

namespace kestravo {

namespace {

/// Console text of finished files that may wait for its turn; a file with more waits itself.
constexpr size_t kPendingConsoleLimit = 1 << 20;

}  // namespace

void ConsoleOrder::showNow(size_t file, OutputBuffer& text) {
  std::unique_lock<std::mutex> lock(mutex_);
  turnChanged_.wait(lock, [&] { return turn_ == file; });
  show(text.buffered(), {});
  text.clear();
}

void ConsoleOrder::finish(size_t file, OutputBuffer& text, const std::string& failure, std::int64_t lines,
                          std::int64_t errors, std::int64_t warnings) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (failure.empty()) {
    ++translated_;
    lines_ += lines;
    errors_ += errors;
    warnings_ += warnings;
  } else {
    ++failed_;
  }
  if (keepForLater(file, text, failure)) return;
  turnChanged_.wait(lock, [&] { return turn_ == file; });
  show(text.buffered(), failure);
  text.clear();
  // If file 0 ends while 1 and 2 are kept and 3 is not, all three are shown and turn_ stops at 3.
  for (++turn_; turn_ < pending_.size() && pending_[turn_].ready; ++turn_) {
    Pending& next = pending_[turn_];
    show(next.text, next.failure);
    pendingBytes_ -= next.text.size() + next.failure.size();
    next = Pending{};
  }
  lock.unlock();
  // Each waiter waits for its own index, so waking just one could pick the wrong thread.
  turnChanged_.notify_all();
}

bool ConsoleOrder::keepForLater(size_t file, OutputBuffer& text, const std::string& failure) {
  const std::string_view shown = text.buffered();
  // The file whose turn it is must not be kept: no later finish would show it.
  if (turn_ == file || pendingBytes_ + shown.size() + failure.size() > kPendingConsoleLimit) return false;
  try {
    pending_[file] = {true, std::string(shown), failure};
    pendingBytes_ += shown.size() + failure.size();
    text.clear();
    return true;
  } catch (const std::bad_alloc&) {
    pending_[file] = Pending{};  // no room to keep it: wait for the turn instead
    return false;
  }
}

void ConsoleOrder::show(std::string_view text, const std::string& failure) {
  con_.write(text);
  if (!failure.empty()) {
    con_.flush();
    tell(err_, failure);
  }
  if (terminal_) con_.flush();
}

}  // namespace kestravo
