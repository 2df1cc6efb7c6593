// The thread pool of run --jobs, sweeps and calibrations.
#include "common/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kestramo {
namespace {

TEST(ThreadPool, ThreadCountIsAtLeastOneAndAtMostTheItems)
{
    struct Case {
        size_t Count;
        int Jobs;
        size_t Threads;
    };
    for (const Case& c : {Case{0, 4, 1}, Case{10, 0, 1}, Case{10, -3, 1}, Case{3, 8, 3}, Case{100, 8, 8}})
        EXPECT_EQ(ThreadCount(c.Count, c.Jobs), c.Threads) << c.Count << " items, " << c.Jobs << " jobs";
}

TEST(ThreadPool, EveryItemRunsOnceOnAThreadOfItsOwnSlot)
{
    const size_t count = 1000;
    const int jobs = 4;
    std::vector<std::atomic<int>> runs(count);
    std::vector<std::atomic<int>> perThread(ThreadCount(count, jobs));
    ForEachOnThreads(count, jobs, [&](size_t i, size_t thread) {
        ++runs[i];
        ++perThread.at(thread);
    });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << "item " << i;
    int total = 0;
    for (const std::atomic<int>& n : perThread) total += n;
    EXPECT_EQ(total, static_cast<int>(count));
}

// Items taken a few at a time: each still runs once, and a thread runs the items it took in
// their order (the last chunk is short).
TEST(ThreadPool, ItemsTakenInChunksRunOnceAndInOrderOnTheirThread)
{
    const size_t count = 1003, chunk = 8;
    const int jobs = 4;
    std::vector<std::atomic<int>> runs(count);
    std::vector<std::vector<size_t>> taken(ThreadCount(count, jobs));
    ForEachOnThreads(
        count, jobs,
        [&](size_t i, size_t thread) {
            ++runs[i];
            taken[thread].push_back(i);
        },
        {}, chunk);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << "item " << i;
    for (const std::vector<size_t>& items : taken)
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k] % chunk != 0) {
                EXPECT_EQ(items[k], items[k - 1] + 1) << "item " << items[k];
            }
}

TEST(ThreadPool, TheFirstFailureStopsTheRestAndIsThrownAgain)
{
    for (int jobs : {1, 4}) {
        std::atomic<size_t> ran{0};
        std::atomic<int> told{0};
        try {
            ForEachOnThreads(
                100000, jobs,
                [&](size_t i, size_t) {
                    ++ran;
                    if (i == 10) throw std::runtime_error("item 10 failed");
                    // Items after the failing one wait until it has failed, so that however
                    // the threads are scheduled only those already under way run.
                    while (i > 10 && told == 0) std::this_thread::yield();
                },
                [&] { ++told; });
            ADD_FAILURE() << "no exception with " << jobs << " jobs";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 10 failed");
        }
        EXPECT_LE(ran.load(), 11u + static_cast<size_t>(jobs - 1)) << jobs << " jobs";
        EXPECT_EQ(told, 1) << jobs << " jobs";
    }
}

}  // namespace
}  // namespace kestramo
