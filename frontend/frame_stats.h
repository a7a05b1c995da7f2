#pragma once
// The debug statistics of the last frames: frame time (milliseconds and frames per second, averaged
// over about half a second), the process's memory, and the draw calls and materials of the last
// frame. The window shows them in a panel when the statistics switch is on.

#include <cstddef>

namespace frontend {

struct FrameStats {
  double frameMs = 0;  // averaged
  double fps = 0;
  std::size_t memoryBytes = 0;  // resident set of the process
  int drawCalls = 0;            // last frame: world meshes and interface batches
  int materials = 0;            // distinct materials the world drew last frame

  // Adds one frame of `seconds` to the average.
  void addFrame(double seconds);

 private:
  double windowSeconds_ = 0;
  int windowFrames_ = 0;
};

// The resident memory of this process in bytes; 0 where it cannot be read.
std::size_t processMemoryBytes();

}  // namespace frontend
