// The thread pool; see ThreadPool.h.
#include "common/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kestramo {

// Shares the indices below count among the calling thread and its helpers through one atomic
// counter, and hands the first exception to the caller after the helpers are joined. ThreadCount
// sizes the pool, so thread numbers stay below its result.
size_t ThreadCount(size_t count, int jobs)
{
    // jobs is raised to 1 before the cast, since a negative int would become a huge size_t. A
    // count of 0 still gives 1, which keeps threads - 1 from wrapping.
    return std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, std::max<size_t>(count, 1));
}

void ForEachOnThreads(size_t count, int jobs, const std::function<void(size_t i, size_t thread)>& work,
                      const std::function<void()>& onFailure, size_t chunk)
{
    chunk = std::max<size_t>(chunk, 1);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto loop = [&](size_t thread) {
        try {
            // With count 10 and chunk 4 the threads take 0-3, 4-7 and 8-9.
            for (size_t first = next.fetch_add(chunk); first < count && !failed; first = next.fetch_add(chunk))
                for (size_t i = first; i < std::min(first + chunk, count) && !failed; ++i) work(i, thread);
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
            failed = true;
            if (onFailure) onFailure();
        }
    };
    const size_t threads = ThreadCount(count, jobs);
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(loop, t);
    loop(0);
    // The helpers use this function's locals by reference, so they must end before it returns or
    // throws.
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kestramo
