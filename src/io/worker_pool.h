#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestravo {

/// A few long-lived threads that take numbered jobs from a small queue. The jobs are numbers
/// below a fixed count (slots or files); whoever submitted one can wait until it is done.
/// Nothing is allocated once the pool runs.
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
  /// Waits until the job submitted last under that number is done.
  void waitDone(size_t job);

 private:
  void run(int worker);

  Work work_;
  std::mutex mutex_;
  std::condition_variable jobQueued_;
  std::condition_variable jobDone_;
  std::vector<size_t> queue_;  ///< a ring of jobCount places
  size_t head_ = 0;
  size_t queued_ = 0;
  std::vector<char> done_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kestravo
