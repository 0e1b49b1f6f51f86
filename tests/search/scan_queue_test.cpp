// The queue between the walk and the scanners: the end marker reaches every scanner waiting for a path.
#include "search/scan_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Regression: the end marker woke one waiting scanner; the other waited out its timeout (64 ms) at the
// end of every search that left both idle. Here the timeout is ten seconds: a scanner not woken would still
// be waiting long after the marker came.
TEST(ScanQueue, TheEndMarkerWakesEveryWaitingScanner) {
  ScanQueue queue;
  platform::Event stop{platform::Event::Mode::Manual};
  bool got[2] = {false, false};
  QueuedFile files[2] = {{"x", nullptr}, {"x", nullptr}};
  std::vector<std::thread> scanners;
  for (int i = 0; i < 2; ++i) {
    scanners.emplace_back([&, i] {
      uint64_t place = 0;
      const auto start = std::chrono::steady_clock::now();
      got[i] = queue.Pop(files[i], place, std::chrono::seconds(10)) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // both are waiting by now
  queue.Push(QueuedFile(), stop);
  for (std::thread& scanner : scanners) scanner.join();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(got[i]) << "scanner " << i;
    EXPECT_EQ(files[i].path, "");
  }
}

}  // namespace
