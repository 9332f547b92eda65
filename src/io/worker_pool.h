#pragma once

// A few long-lived threads that take numbered jobs from a small queue, and the rule for how
// many: one for each core unless -j says, and fewer when memory is short.
//
// Tested by: parallel_pass_test.cpp; tests/stress/stress.cpp; tests/e2e/hostile_test.cpp
// (memory caps).

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

namespace kestravo {

/// A few long-lived threads that take numbered jobs from a small queue. The jobs are numbers
/// below a fixed count (slots or files); whoever submitted one can wait until it is done.
/// Nothing is allocated once the pool runs. Threads get small stacks; where the system will
/// not start as many as asked (a memory cap), the pool runs with fewer, and with none it does
/// each job at once in submit.
class WorkerPool {
 public:
  /// work(job, worker) runs on one of `workers` threads; worker numbers start at 0.
  using Work = std::function<void(size_t job, int worker)>;
  WorkerPool(int workers, size_t jobCount, Work work);
  /// Waits for the jobs under way and ends the threads; jobs still queued are dropped.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Queues a job; it must not be queued or under way already.
  void submit(size_t job);
  /// The number of threads running.
  int threads() const { return static_cast<int>(threads_.size()); }
  /// Waits until the job submitted last under that number is done.
  void waitDone(size_t job);

 private:
  void run(int worker);
  static void* start(void* self);

  Work work_;
  std::mutex mutex_;
  std::condition_variable jobQueued_;
  std::condition_variable jobDone_;
  std::vector<size_t> queue_;  ///< a ring of jobCount places
  size_t head_ = 0;
  size_t queued_ = 0;
  std::vector<char> done_;
  bool stopping_ = false;
  std::vector<pthread_t> threads_;
  int starting_ = 0;  ///< the number of the thread being started
};

/// The number of threads to work with: jobs, or one for each core when jobs is 0.
int workerCount(int jobs);

/// Fewer workers when memory is short: makes the resources of up to `wanted` workers, one
/// worker's at a time with make(), for as long as memory allows, and returns how many were
/// made. A make() that throws std::bad_alloc must leave nothing of its worker behind.
template <typename Make>
int makeWorkersWhileMemoryLasts(int wanted, Make make) {
  int made = 0;
  try {
    for (; made < wanted; ++made) make();
  } catch (const std::bad_alloc&) {
  }
  return made;
}

}  // namespace kestravo
