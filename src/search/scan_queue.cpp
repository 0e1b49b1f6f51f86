#include "search/scan_queue.h"

#include <algorithm>
#include <chrono>

#include "platform/dir_reader.h"
#include "search/shared_state.h"

void ScanQueue::Push(QueuedFile file, platform::Event& stop) {
  std::unique_lock<std::mutex> guard(lock_);
  // The end marker is for every scanner: each waiting one is woken, none waits out its timeout for it.
  const bool end = file.path.empty();
  files_.push_back(std::move(file));
  if (end) {
    arrived_.notify_all();
  } else {
    arrived_.notify_one();
  }
  // The walk must not run far ahead of the scanning; the wait ends as soon as the scanner has caught up to
  // half the bound, so neither thread sleeps while the other has work for it, or when the search is stopped.
  if (files_.size() <= kSoftBound) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(100);
  for (Clock::time_point now = Clock::now();
       files_.size() > kSoftBound / 2 && !stop.IsSet() && now < deadline; now = Clock::now()) {
    taken_.wait_until(guard, std::min(deadline, now + kStopLookStep));
  }
}

bool ScanQueue::Pop(QueuedFile& file, uint64_t& place, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> guard(lock_);
  if (files_.empty() && !arrived_.wait_for(guard, wait, [&] { return !files_.empty(); })) return false;
  if (files_.front().path.empty()) {
    file = QueuedFile();
    return true;
  }
  file = std::move(files_.front());
  files_.pop_front();
  place = taken_count_++;
  if (files_.size() == kSoftBound / 2) taken_.notify_one();
  return true;
}

void ScanQueue::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  files_.clear();
  taken_.notify_all();
}
