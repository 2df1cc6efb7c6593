// Fuzz target: arbitrary bytes as a schedule of input changes end in a schedule or in one
// message naming the place, never a crash or a hang; a schedule that fits a short series of
// the page defaults runs with its changes typed on the page, ending in records, a refused
// change or a step that cannot be computed.
#include "common/Errors.h"
#include "scenario/Scenario.h"
#include "study/Schedule.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestramo;
    TSchedule schedule;
    try {
        schedule = ParseSchedule(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csv");
    } catch (const StudyError& e) {
        if (std::string_view(e.what()).substr(0, 8) != "fuzz.csv") std::abort();
        return 0;
    }
    if (schedule.Changes.empty()) std::abort();

    TScenario d;
    ApplyPageDefaults(d);
    d.Nm = 6;
    try {
        CheckScheduleSteps(schedule, d.Nm, "fuzz.inp");
    } catch (const StudyError&) {
        return 0;
    }
    TCalcState s;
    try {
        const TScheduledResult r = RunScheduledSeries(d, s, "/fuzz/fuzz.inp", schedule);
        if (r.Stop == TSeriesStop::InputErrors && (r.Errors.empty() || r.RefusedStep < 2)) std::abort();
    } catch (const KestramoError&) {
        // A step whose numbers went out of range stops with its message.
    }
    return 0;
}
