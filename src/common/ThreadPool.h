// The one small pool of threads of the program's batch work: the files of run --jobs, the
// variants of a sweep, the runs of a calibration. Items are handed out one at a time (or a few
// at a time), in order, to whichever thread is free; the calling thread works too.
#pragma once

#include <cstddef>
#include <functional>

namespace kestramo {

// The threads that ForEachOnThreads uses for count items and up to jobs threads: at least one,
// at most count.
size_t ThreadCount(size_t count, int jobs);

// Runs work(i, thread) once for every i in [0, count) on ThreadCount(count, jobs) threads, the
// calling one (thread 0) among them, and returns when all are done. thread, below
// ThreadCount(count, jobs), lets a caller keep state of its own per thread (a runner and its
// buffers). The first exception stops the handing out of items (those under way finish) and
// is thrown again once every thread has ended; onFailure, when given, is called from the
// failing thread as soon as it fails, to wake threads that wait for each other. With chunk
// above 1 a thread takes that many items at once (consecutive ones, done in order), so that
// many short items cost the threads less taking turns.
void ForEachOnThreads(size_t count, int jobs, const std::function<void(size_t i, size_t thread)>& work,
                      const std::function<void()>& onFailure = {}, size_t chunk = 1);

}  // namespace kestramo
