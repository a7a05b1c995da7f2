/*
 * Averages frame times over windows of about half a second and reads the process's resident page
 * count from Linux's proc filesystem.
 */
#include "frontend/frame_stats.h"

#include <unistd.h>

#include <fstream>

namespace frontend {

void FrameStats::addFrame(double seconds) {
  windowSeconds_ += seconds;
  ++windowFrames_;
  // The first frame publishes at once, so the figures need not wait for a full window.
  if (frameMs == 0 || windowSeconds_ >= 0.5) {
    frameMs = windowSeconds_ * 1000 / windowFrames_;
    fps = windowSeconds_ > 0 ? windowFrames_ / windowSeconds_ : 0;
    windowSeconds_ = 0;
    windowFrames_ = 0;
  }
}

std::size_t processMemoryBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  long pageSize = ::sysconf(_SC_PAGESIZE);
  return resident * std::size_t(pageSize > 0 ? pageSize : 4096);
}

}  // namespace frontend
