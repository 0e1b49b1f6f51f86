// The queue of files between the walking thread and the scanning thread. A file with an empty path is the
// end marker. The queue is bounded softly: the walker waits while it holds more than kSoftBound files.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/event.h"

namespace platform {
class FolderHandle;
}

// A file to scan: its path and, where the walk could keep it open, the folder it is in, so that the
// scanner opens it by its name there.
struct QueuedFile {
  std::string path;
  std::shared_ptr<const platform::FolderHandle> folder;
  bool regular = false;  // the walk's listing says it is a regular file: its status need not be read
};

class ScanQueue {
 public:
  static constexpr size_t kSoftBound = 255;

  // Walker side: appends a file (or the end marker, a file without path). When the queue then holds more
  // than kSoftBound files, waits until the scanner has taken some, at most 100 ms, and not at all (or no
  // longer) once `stop` is set. The scanner wakes at once (no polling delay between a file arriving and its
  // scan).
  void Push(QueuedFile file, platform::Event& stop);

  // Scanner side: takes the head file and its place (0 for the first file taken, then 1, 2 ...). Waits
  // at most `wait` for one to arrive; false when none came (the caller then looks at the stop event and
  // asks again). The end marker stays in the queue, so that every scanner sees it.
  bool Pop(QueuedFile& file, uint64_t& place, std::chrono::milliseconds wait = std::chrono::milliseconds(64));

  // Empties the queue (when a search ends or is stopped).
  void Clear();

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::condition_variable taken_;
  std::deque<QueuedFile> files_;  // guarded by lock_
  uint64_t taken_count_ = 0;      // guarded by lock_: files taken so far
};
