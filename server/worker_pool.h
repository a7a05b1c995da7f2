#pragma once
// A fixed set of threads that run queued jobs in order of arrival. The HTTP layer hands it whole
// requests only, so a job never waits for a peer, only for the store.
//
// The worker woken for a new job is the one that went idle last: a few warm threads carry a light
// load instead of every thread taking turns, and the others stay asleep.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace server {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> job);
  // Runs what is queued, then joins the threads; later posts are dropped.
  void stop();

 private:
  struct Worker {
    std::binary_semaphore wake{0};
    std::thread thread;
  };
  void work(Worker& self);
  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
  std::vector<Worker*> idle_;  // the last to go idle at the back
  bool stopping_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace server
