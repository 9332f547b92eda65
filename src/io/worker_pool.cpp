/*
 * Runs numbered jobs on a fixed set of POSIX threads, or on the caller's own thread when none
 * could be started. submit puts a number in the ring queue_; run takes it from head_, calls work_
 * outside the lock and sets done_, for which waitDone waits. mutex_ guards the ring, the flags and
 * starting_; jobDone_ also tells the constructor that a new thread has its number.
 */
#include "io/worker_pool.h"

#include <thread>

namespace kestravo {

namespace {

/// Enough for the translation, which keeps its texts on the heap; far below the default.
constexpr size_t kStackSize = 512 * 1024;

}  // namespace

// done_ starts at 1 throughout, so waitDone on a job never submitted returns at once.
WorkerPool::WorkerPool(int workers, size_t jobCount, Work work)
    : work_(std::move(work)), queue_(jobCount), done_(jobCount, 1) {
  threads_.reserve(static_cast<size_t>(workers));
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackSize);
  for (int w = 0; w < workers; ++w) {
    pthread_t thread;
    starting_ = w;
    // The thread reads its number before the next one is started.
    std::unique_lock<std::mutex> lock(mutex_);
    // The lock is held across the call, so the new thread blocks in start until the wait below
    // releases mutex_.
    if (pthread_create(&thread, &attributes, &WorkerPool::start, this) != 0) break;
    jobDone_.wait(lock, [&] { return starting_ < 0; });
    threads_.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
}

void* WorkerPool::start(void* self) {
  auto* pool = static_cast<WorkerPool*>(self);
  int worker;
  {
    std::lock_guard<std::mutex> lock(pool->mutex_);
    worker = pool->starting_;
    pool->starting_ = -1;
  }
  pool->jobDone_.notify_all();
  pool->run(worker);
  return nullptr;
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  jobQueued_.notify_all();
  for (pthread_t t : threads_) pthread_join(t, nullptr);
}

void WorkerPool::submit(size_t job) {
  if (threads_.empty()) {
    work_(job, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[job] = 0;
    // The first free place of the ring: with 4 places, head_ 3 and queued_ 2 it is 5 % 4 = 1.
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
    // All are woken, since each waiter may want a different job.
    jobDone_.notify_all();
  }
}

int workerCount(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace kestravo
