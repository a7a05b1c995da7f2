/*
 * Queued jobs and the list of idle workers share one mutex, while each worker sleeps on its own
 * semaphore. post() queues a job and wakes at most one sleeper, which loops back and takes
 * whatever job is then in front.
 */
#include "server/worker_pool.h"

#include <pthread.h>

#include <algorithm>

namespace server {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) workers_.push_back(std::make_unique<Worker>());
  for (auto& w : workers_) {
    w->thread = std::thread([this, worker = w.get()] {
      pthread_setname_np(pthread_self(), "sniper-worker");
      work(*worker);
    });
  }
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::post(std::function<void()> job) {
  Worker* wake = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    // Unlisting the worker under the lock keeps its binary semaphore from being released twice for
    // one sleep.
    if (!idle_.empty()) {
      wake = idle_.back();
      idle_.pop_back();
    }
  }
  if (wake) wake->wake.release();
}

void WorkerPool::stop() {
  std::vector<Worker*> sleeping;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    sleeping.swap(idle_);
  }
  for (Worker* w : sleeping) w->wake.release();
  for (auto& w : workers_) {
    // The destructor's call after an explicit stop() finds nothing left to join.
    if (w->thread.joinable()) w->thread.join();
  }
}

void WorkerPool::work(Worker& self) {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (!jobs_.empty()) {
        job = std::move(jobs_.front());
        jobs_.pop_front();
      } else if (stopping_) {
        return;
      } else {
        // A release that comes before acquire() is kept by the semaphore, so the wake-up isn't
        // lost.
        idle_.push_back(&self);
      }
    }
    if (job) {
      job();
    } else {
      self.wake.acquire();  // released by post() or stop(), once per time on the idle list
    }
  }
}

}  // namespace server
