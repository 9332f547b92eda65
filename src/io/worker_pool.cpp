#include "io/worker_pool.h"

namespace kestravo {

WorkerPool::WorkerPool(int workers, size_t jobCount, Work work)
    : work_(std::move(work)), queue_(jobCount), done_(jobCount, 1) {
  threads_.reserve(static_cast<size_t>(workers));
  for (int w = 0; w < workers; ++w) threads_.emplace_back([this, w] { run(w); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  jobQueued_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::submit(size_t job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[job] = 0;
    queue_[(head_ + queued_) % queue_.size()] = job;
    ++queued_;
  }
  jobQueued_.notify_one();
}

void WorkerPool::waitDone(size_t job) {
  std::unique_lock<std::mutex> lock(mutex_);
  jobDone_.wait(lock, [&] { return done_[job] != 0; });
}

void WorkerPool::run(int worker) {
  for (;;) {
    size_t job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      jobQueued_.wait(lock, [&] { return stopping_ || queued_ > 0; });
      if (stopping_) return;
      job = queue_[head_];
      head_ = (head_ + 1) % queue_.size();
      --queued_;
    }
    work_(job, worker);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_[job] = 1;
    }
    jobDone_.notify_all();
  }
}

}  // namespace kestravo
