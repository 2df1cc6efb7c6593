// The progress bar of a long command on a terminal's standard error ("sweep [####    ] 12 of
// 40 variants"), redrawn when it grows by a cell; safe to update from several threads.
#pragma once

#include <atomic>
#include <algorithm>
#include <cstddef>
#include <iostream>
#include <mutex>
#include <string>

namespace kestramo::cli {

class TProgressBar {
public:
    // of: the words between the count done and count ("of", "of at most").
    TProgressBar(std::string command, size_t count, std::string unit, std::string of = "of")
        : Command(std::move(command)), Count(count), Unit(std::move(unit)), Of(std::move(of))
    {
    }
    void Update(size_t done)
    {
        const long filled = static_cast<long>(std::min(done, Count) * Width / Count);
        if (filled <= Drawn.load() && done != Count) return;
        std::lock_guard<std::mutex> lock(Mutex);
        if (filled < Drawn.load() || (filled == Drawn.load() && done != Count)) return;
        Drawn = filled;
        std::cerr << "\r" << Command << " [" << std::string(static_cast<size_t>(filled), '#')
                  << std::string(Width - static_cast<size_t>(filled), ' ') << "] " << done << " " << Of << " " << Count
                  << " " << Unit << std::flush;
    }
    void End()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        std::cerr << "\r\033[K" << std::flush;
    }

private:
    static constexpr size_t Width = 40;
    std::string Command;
    size_t Count;
    std::string Unit, Of;
    std::atomic<long> Drawn{-1};  // bar cells drawn; none yet
    std::mutex Mutex;
};

}  // namespace kestramo::cli
