// The native library's side of the web benchmark (bench/web/bench-web.mjs): native-run FILE.inp
// N runs the scenario N times as the JavaScript library's run() does, in memory (the checks,
// the series, the result and frequency texts), and prints the time of each run in
// milliseconds, one a line.
#include "kestramo/Kestramo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: native-run FILE.inp N\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int n = std::atoi(argv[2]);
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> notes;
        const kestramo::TScenario d = kestramo::ParseScenario(text, "daily-year.inp", notes);
        const kestramo::TRunReport report = kestramo::RunChecked(d, "daily-year.inp");
        const kestramo::TResultTexts texts = kestramo::ResultTexts(report.Records, "daily-year.inp");
        bytes += texts.Result.size() + texts.Frequency.size();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("%.3f\n", took.count());
    }
    return bytes > 0 ? 0 : 2;
}
