// Schedules of input changes; see Schedule.h.
#include "study/Schedule.h"

#include "common/CsvText.h"
#include "common/NumberText.h"
#include "study/Sweep.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "scenario/InputCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestramo {

namespace {

using C = TPageControl;

}  // namespace

// Built once from the page's table of controls.
const std::vector<TStudyField>& StudyFields()
{
    // The list is built on the first call and left alone afterwards, so a pointer to one of its
    // fields stays valid for the rest of the run. Typed values hold such pointers, and the tests
    // for a field given twice compare them by address.
    static const std::vector<TStudyField> fields = [] {
        std::vector<TStudyField> out;
        for (const TPageControlInfo& info : PageControls()) {
            // These three lists are admitted by their ids, whatever their kind; the flag stored
            // with a field later decides whether TypeValue types a text or chooses an item.
            const bool list = info.Id == C::Drainage || info.Id == C::RiceA || info.Id == C::RiceB;
            if (info.Kind == TControlKind::Real || list) out.push_back({info.Id, info.Symbol, list});
        }
        return out;
    }();
    return fields;
}

const TStudyField* FindStudyField(std::string_view name, std::string* why)
{
    // An empty why beside a null result means that the name is unknown, and callers pick their
    // message by that, so a text left from an earlier call has to go first.
    if (why) why->clear();
    for (const TStudyField& f : StudyFields()) {
        // Symbol and caption are both compared exactly, case included, and the first match in the
        // table's order wins.
        if (name == f.Symbol || name == PageControlInfo(f.Control).Caption) return &f;
    }
    if (why) {
        for (const TPageControlInfo& info : PageControls()) {
            // No study field matched, so a match here is a control that exists but that a study
            // may not set. Headings are passed over, which leaves their texts as unknown names.
            if (info.Kind != TControlKind::Heading && (name == info.Symbol || name == info.Caption)) {
                *why = std::string(info.Symbol) + " cannot change: the titles, Tst and Nm belong to the whole series";
                break;
            }
        }
    }
    return nullptr;
}

std::string TypeValue(TPageModel& page, const TTypedValue& v)
{
    // An edit answers with the message of its own check. Choosing in a list gives no message, so
    // the index must be right beforehand: ParseSchedule and ScheduleOf let only 0 and 1 through.
    if (!v.Field->IsList) return page.Type(v.Field->Control, v.Text).Message.Text;
    page.Choose(v.Field->Control, v.Index);
    return {};
}

// Works in one pass: the first line handed over fixes the columns, and each later one becomes a
// change checked against the change before it. The first problem throws, so a caller gets a whole
// schedule or none.
TSchedule ParseSchedule(std::string_view text, const std::string& name)
{
    TSchedule schedule;
    schedule.Name = name;
    std::vector<const TStudyField*> columns;  // one per cell after "step"
    bool header = false;
    ForEachCsvLine(text, name, [&](const std::vector<std::string>& cells, int line) {
        if (!header) {
            header = true;
            // The first cell settles for the whole table whether changes are placed by date or by
            // step. It is read without a size test, so a line must come with at least one cell.
            schedule.ByDate = cells[0] == "date";
            if (cells[0] != "step" && !schedule.ByDate) {
                throw StudyError(CsvPlace(name, line, 1) + "the first column must be \"step\" (or \"date\"), not \"" +
                                 ShownText(cells[0]) + "\"");
            }
            for (size_t c = 1; c < cells.size(); ++c) {
                // Messages count columns from 1 while c counts cells from 0, so the first symbol,
                // at c = 1, is column 2.
                const int column = static_cast<int>(c) + 1;
                if (cells[c].empty()) throw StudyError(CsvPlace(name, line, column) + "the column has no symbol");
                std::string why;
                const TStudyField* f = FindStudyField(cells[c], &why);
                if (!f) {
                    throw StudyError(CsvPlace(name, line, column) +
                                     (why.empty() ? "unknown input symbol \"" + ShownText(cells[c]) + "\"" : why));
                }
                // Fields are compared, not header texts, so a symbol and the page caption of the
                // same field (CA0 and Ca0) count as two columns for it.
                if (std::find(columns.begin(), columns.end(), f) != columns.end())
                    throw StudyError(CsvPlace(name, line, column) + f->Symbol + " has two columns");
                columns.push_back(f);
            }
            if (columns.empty()) throw StudyError(CsvPlace(name, line, 0) + "the header names no input symbol after \"step\"");
            return;
        }

        // A short line is fine: the fields without a cell keep their values. A longer one is
        // refused even if the extra cell is empty. With two symbols a line has up to 3 cells, and
        // the message points to column 2 + 2 = 4, the first one too many.
        if (cells.size() > columns.size() + 1) {
            throw StudyError(CsvPlace(name, line, static_cast<int>(columns.size()) + 2) + "more cells than the header has columns");
        }
        TScheduleChange change;
        change.Line = line;
        if (schedule.ByDate) {
            // Only the date is known here; Step stays 0 until PlaceDates finds the step that holds
            // it.
            change.Date = ParseDate(cells[0]);
            if (!change.Date) {
                throw StudyError(CsvPlace(name, line, 1) + "the date \"" + ShownText(cells[0]) +
                                 "\" is not a date of the form YYYY-MM-DD");
            }
            if (!schedule.Changes.empty()) {
                const TScheduleChange& before = schedule.Changes.back();
                // Comparing with the last change is enough, since those before it already go up.
                // Equal dates fail too, and the message then names the line of the first one.
                if (DayNumber(*change.Date) <= DayNumber(*before.Date)) {
                    throw StudyError(CsvPlace(name, line, 1) + DateText(*change.Date) +
                                     (*change.Date == *before.Date ? " is repeated (line " + std::to_string(before.Line) + ")"
                                                                   : " comes after " + DateText(*before.Date) + ": the dates must go up"));
                }
            }
        } else if (!TryParseInt(cells[0], change.Step))
            throw StudyError(CsvPlace(name, line, 1) + "the step \"" + ShownText(cells[0]) + "\" is not a whole number");
        // Step 1 is computed with the input file itself, so 1, 0 and negative numbers are all
        // refused here.
        if (!schedule.ByDate && change.Step < 2) {
            throw StudyError(CsvPlace(name, line, 1) + "step " + std::to_string(change.Step) +
                             " cannot change: changes start at step 2 (step 1 computes with the input file)");
        }
        // Strictly rising steps are what the run depends on: TScheduleControl looks only at the
        // next change in the list, so one out of order would hold up those behind it.
        if (!schedule.ByDate && !schedule.Changes.empty()) {
            const TScheduleChange& before = schedule.Changes.back();
            if (change.Step == before.Step) {
                throw StudyError(CsvPlace(name, line, 1) + "step " + std::to_string(change.Step) +
                                 " is repeated (line " + std::to_string(before.Line) + ")");
            }
            if (change.Step < before.Step) {
                throw StudyError(CsvPlace(name, line, 1) + "step " + std::to_string(change.Step) + " comes after step " +
                                 std::to_string(before.Step) + ": the steps must go up");
            }
        }
        for (size_t c = 1; c < cells.size(); ++c) {
            if (cells[c].empty()) continue;
            const int column = static_cast<int>(c) + 1;
            const TStudyField* f = columns[c - 1];
            double v = 0;
            // For a number field the parsed value serves only as a check; the cell's own text is
            // what gets typed on the page.
            if (!TryParseReal(cells[c], v)) {
                throw StudyError(CsvPlace(name, line, column) + "\"" + ShownText(cells[c]) + "\" is not a number (" + f->Symbol + ")");
            }
            TTypedValue typed{f, cells[c], 0};
            if (f->IsList) {
                // Tested before the cast to an index, which would otherwise cut 0.5 down to 0 and
                // take it for "no".
                if (v != 0 && v != 1)
                    throw StudyError(CsvPlace(name, line, column) + f->Symbol + " is 0 (no) or 1 (yes), not " + ShownText(cells[c]));
                typed.Index = static_cast<int>(v);
            }
            change.Values.push_back(std::move(typed));
        }
        // A line whose value cells are all empty is still a change: at its step nothing is typed,
        // but the page is saved and the quick check runs.
        schedule.Changes.push_back(std::move(change));
    });
    // No header means that no line was handed over at all. This goes first, because such a text
    // has no changes either and would get the message about a header without changes.
    if (!header) throw StudyError(name + ": the schedule is empty: it needs a header line (step and symbols) and a line per change");
    if (schedule.Changes.empty()) throw StudyError(name + ": the schedule has a header but no change");
    return schedule;
}

TSchedule ReadSchedule(const std::string& path, std::string* text)
{
    std::string own;
    std::string& t = text ? *text : own;
    // The text is handed over before it is parsed, so a caller that asked for it has it even when
    // ParseSchedule throws.
    t = ReadWholeFile(path);
    return ParseSchedule(t, path);
}

std::vector<std::string> ScheduleNotes(const TSchedule& schedule)
{
    // One flag for the whole schedule, so the note comes once however many changes touch Kd or Dd.
    bool drainage = false;
    for (const TScheduleChange& c : schedule.Changes)
        for (const TTypedValue& v : c.Values)
            drainage = drainage || v.Field->Control == C::Drainage || v.Field->Control == C::DrainDepth;
    if (!drainage) return {};
    return {schedule.Name + ": within a series Kd and Dd stay those of its first step, as on the desktop; "
                            "a change of them reaches only the checks (and Kd = 0 sets QH1, QH2, Frd and Gu to -1)"};
}

namespace {

// Where a message about a change points: its line in the schedule file, or the place that who
// gave it as a value named.
std::string ChangePlace(const TSchedule& schedule, const TScheduleChange& change)
{
    // A change with neither a line nor a place is named by its schedule alone.
    if (change.Line > 0 || change.Place.empty()) return CsvPlace(schedule.Name, change.Line, 1);
    return change.Place + ": ";
}

// " (line 3)" after a change of a file; nothing after one given as a value.
std::string LineNote(const TScheduleChange& change)
{
    return change.Line > 0 ? " (line " + std::to_string(change.Line) + ")" : std::string();
}

}  // namespace

const TSchedule& NoChanges()
{
    // A static object, because callers get a reference and a running series keeps one to its
    // schedule.
    static const TSchedule none;
    return none;
}

// Applies the rules of ParseSchedule to values instead of cells, with errors that carry the
// change's index and item in place of a line and column. Unlike a CSV text, an empty list is
// accepted and gives a schedule without changes.
TSchedule ScheduleOf(const std::vector<TScheduledChange>& changes, const std::string& name,
                     const std::vector<std::string>& places)
{
    TSchedule schedule;
    schedule.Name = name;
    // The first change decides for all; the test in the loop refuses any later one given the other
    // way.
    schedule.ByDate = !changes.empty() && changes.front().Date.has_value();
    for (size_t i = 0; i < changes.size(); ++i) {
        const TScheduledChange& given = changes[i];
        // Item 0 stands for the step or date, so the values are passed as j + 1 to keep the first
        // of them apart from it.
        const auto refuse = [&](const std::string& problem, size_t item = 0) {
            return StudyInputError(TStudyInput::Change, i, problem, item);
        };
        TScheduleChange change;
        // places may be shorter than changes; a change without an entry gets an empty place, and
        // messages fall back on the schedule's name.
        change.Place = i < places.size() ? places[i] : std::string();
        if (given.Date.has_value() != schedule.ByDate)
            throw refuse("the changes are given by date and by step: give them all one way");
        if (schedule.ByDate) {
            change.Date = given.Date;
            if (!schedule.Changes.empty()) {
                const TScheduleChange& before = schedule.Changes.back();
                if (DayNumber(*change.Date) <= DayNumber(*before.Date)) {
                    throw refuse(DateText(*change.Date) + (*change.Date == *before.Date
                                                               ? " is repeated"
                                                               : " comes after " + DateText(*before.Date) + ": the dates must go up"));
                }
            }
        } else {
            change.Step = given.Step;
            if (change.Step < 2) {
                throw refuse("step " + std::to_string(change.Step) +
                             " cannot change: changes start at step 2 (step 1 computes with the input file)");
            }
            if (!schedule.Changes.empty()) {
                const int before = schedule.Changes.back().Step;
                if (change.Step == before) throw refuse("step " + std::to_string(change.Step) + " is repeated");
                if (change.Step < before) {
                    throw refuse("step " + std::to_string(change.Step) + " comes after step " + std::to_string(before) +
                                 ": the steps must go up");
                }
            }
        }
        for (size_t j = 0; j < given.Values.size(); ++j) {
            const auto& [symbol, value] = given.Values[j];
            std::string why;
            const TStudyField* f = FindStudyField(symbol, &why);
            if (!f) throw refuse(why.empty() ? "unknown input symbol \"" + ShownText(symbol) + "\"" : why, j + 1);
            // The fields are compared by address, so giving one field once by symbol and once by
            // caption is caught as well.
            for (const TTypedValue& earlier : change.Values)
                if (earlier.Field == f) throw refuse(std::string(f->Symbol) + " is changed twice", j + 1);
            if (!std::isfinite(value)) throw refuse("\"" + ValueText(value) + "\" is not a number (" + f->Symbol + ")", j + 1);
            // The page takes texts, so from here on a number goes the same way as a cell of a CSV
            // table.
            TTypedValue typed{f, ValueText(value), 0};
            if (f->IsList) {
                if (value != 0 && value != 1)
                    throw refuse(std::string(f->Symbol) + " is 0 (no) or 1 (yes), not " + ValueText(value), j + 1);
                typed.Index = static_cast<int>(value);
            }
            change.Values.push_back(std::move(typed));
        }
        schedule.Changes.push_back(std::move(change));
    }
    return schedule;
}

void PlaceDates(TSchedule& schedule, const TSeriesCalendar& calendar)
{
    if (!schedule.ByDate) return;
    // Points into schedule.Changes, which the loop changes in place without adding or removing
    // entries, so the pointer holds.
    const TScheduleChange* before = nullptr;
    for (TScheduleChange& c : schedule.Changes) {
        c.Step = calendar.StepOf(*c.Date);
        const std::string at = ChangePlace(schedule, c);
        if (c.Step < 1)
            throw StudyError(at + DateText(*c.Date) + " is before the series, which starts on " + DateText(calendar.Start()));
        // The message offers the first usable day, the one after the last day of step 1: if that
        // step ends on 31 January, it names 1 February.
        if (c.Step == 1) {
            throw StudyError(at + DateText(*c.Date) + " falls in step 1, which computes with the input file: changes start at step 2, on " +
                             DateText(DateOfDay(DayNumber(calendar.LastDay(1)) + 1)));
        }
        // Dates that go up can still share a step. With steps of ten days from 1 May, 12 May and
        // 18 May both fall in step 2. Since the dates rise, only neighbours need comparing.
        if (before && before->Step == c.Step) {
            throw StudyError(at + DateText(*c.Date) + " falls in step " + std::to_string(c.Step) + ", as " + DateText(*before->Date) +
                             LineNote(*before) + " does: a step has one change");
        }
        before = &c;
    }
    // Set last, so that a schedule refused halfway still counts as unplaced. CheckScheduleSteps
    // reads the calendar later to name the day the series ends.
    schedule.Calendar = calendar;
}

void CheckScheduleSteps(const TSchedule& schedule, int Nm, const std::string& inputName, int stepsBefore,
                        int series)
{
    // Steps are counted over the whole chain: with 12 steps before, Nm = 12 and series = 2, the
    // last step is 12 + 24 = 36.
    const int last = stepsBefore + Nm * series;
    const std::string steps = std::to_string(last) + " steps of " + inputName + (last > Nm ? "'s chain" : "");
    // Must come before the loop: changes without a place have step 0, which would pass as lying
    // within the series.
    if (schedule.Unplaced())
        throw StudyError(schedule.Name + ": the changes are given by date: they need the date the series starts on");
    for (const TScheduleChange& c : schedule.Changes) {
        // The calendar can be read here because a change has a date only in a dated schedule, and
        // one without a calendar was refused above.
        if (c.Step > last && c.Date) {
            throw StudyError(ChangePlace(schedule, c) + DateText(*c.Date) + " is after the series: the " + steps +
                             " end on " + DateText(schedule.Calendar->LastDay(last)));
        }
        if (c.Step > last) {
            throw StudyError(ChangePlace(schedule, c) + "step " + std::to_string(c.Step) + " is beyond the " + steps +
                             " (changes go from step 2 to " + std::to_string(last) + ")");
        }
    }
}

namespace {

// The series in memory, stopping for the input before each step that has a change.
class TScheduleControl : public TMemoryControl {
public:
    // The series has stepsBefore steps of its chain before it.
    TScheduleControl(TScheduledResult& result, const TRecordObserver& observer, bool keep, const TSchedule& schedule,
                     int stepsBefore, TStepObserver* steps)
        : TMemoryControl(result, observer, keep, steps), Schedule(schedule), Before(stepsBefore)
    {
    }
    // A change is due before step n + 1 of the series; before its first step, every change of
    // the chain up to it.
    bool Due(int n) const
    {
        if (Next >= Schedule.Changes.size()) return false;
        // n is the number of steps done in this series, while the schedule counts along the chain.
        // With Before = 12, changes at steps 5 and 13 are both due at n = 0 (up to 13), and after
        // three steps only one at step 16 is. The wider test at 0 picks up what earlier series of
        // the chain already went through.
        return n == 0 ? Schedule.Changes[Next].Step <= Before + 1 : Schedule.Changes[Next].Step == Before + n + 1;
    }
    // Only answers whether to stop. The change stays due until TakeChange moves Next on, so it has
    // to be taken before the series is run again.
    TNextStep Decide(int n) override { return Due(n) ? TNextStep::ChangeInput : TNextStep::Continue; }
    // The change due now, moving on to the next.
    const TScheduleChange& TakeChange() { return Schedule.Changes[Next++]; }

private:
    // Held by reference, so the schedule must outlive the control.
    const TSchedule& Schedule;
    int Before;
    size_t Next = 0;
};

}  // namespace

std::vector<std::string> ApplyChange(TPageModel& page, const std::vector<TTypedValue>& values, TScenario& d,
                                     TRefusingCheck* refusedBy, std::vector<TRoundedValue>* rounded)
{
    TRefusingCheck own;
    TRefusingCheck& by = refusedBy ? *refusedBy : own;
    for (const TTypedValue& v : values) {
        // The first refusal ends the typing: the values after it are not typed, those before it
        // stay on the page, and d is not touched.
        if (std::string refused = TypeValue(page, v); !refused.empty()) {
            by = TRefusingCheck::Field;
            return {std::move(refused)};
        }
    }
    // Saved on a copy: a value no input file can hold leaves the record as it was.
    TScenario saved = d;
    try {
        std::vector<TRoundedValue> kept = page.Save(saved);
        if (rounded) *rounded = std::move(kept);
    } catch (const FileError& e) {
        by = TRefusingCheck::Field;
        return {e.what()};
    }
    // The record is replaced before the quick check, which judges it as saved. When that check
    // refuses, d therefore already holds the new values, unlike after a refusal by a field or by
    // the save.
    d = std::move(saved);
    std::vector<std::string> quick = QuickCheckTexts(d);
    // The check is named only on a refusal; a change that passes leaves the caller's value as it
    // was.
    if (!quick.empty()) by = TRefusingCheck::Quick;
    return quick;
}

TScheduledResult RunScheduledSeries(TScenario& d, TCalcState& s, const std::string& inputPath,
                                    const TSchedule& schedule, const TScheduledRun& run)
{
    const TEndState* after = run.After;
    TPageModel* page = run.Page;
    // Without a page of its own the changes are typed on the page of the record as it stands
    // now, before the series changes Kd and Dd.
    const TScenario opened = page || schedule.Empty() ? TScenario{} : d;
    // The series, the control and the change step below all write into this one result, so it must
    // be set up before them.
    TScheduledResult result;
    TNewSeries series(d, s, inputPath, result, run.KeepRecords, after);
    // Steps of the chain done before this series; it turns the series' own step numbers into those
    // of the schedule.
    const int before = after ? after->Steps : 0;
    TScheduleControl control(result, run.Observer, run.KeepRecords, schedule, before, run.Steps);
    std::optional<TPageModel> own;
    // The change due before the next step, typed on the page and saved; false when refused.
    const auto change = [&] {
        const TScheduleChange& c = control.TakeChange();
        // The page is made at the first change, and page then points to it, so later changes are
        // typed on the same page on top of the earlier ones.
        if (!page) {
            own.emplace();
            own->Open(opened);
            page = &*own;
        }
        std::vector<TRoundedValue> rounded;
        std::vector<std::string> refused = ApplyChange(*page, c.Values, d, &result.RefusedBy, &rounded);
        // ApplyChange does not know the step, so it is filled in here. This comes before the test
        // for a refusal, so values rounded in a save that the quick check then refuses are
        // reported too.
        for (TRoundedValue& r : rounded) {
            r.Step = c.Step;
            result.Rounded.push_back(std::move(r));
        }
        if (refused.empty()) return true;
        result.Errors = std::move(refused);
        result.Stop = TSeriesStop::InputErrors;
        result.RefusedStep = c.Step;
        return false;
    };
    // A later series of a chain starts from the scenario as the changes of the series before it
    // left it, and with the change at its first step: they are made before it, in their order.
    // (A scenario that has them already takes them again without a change.)
    while (before > 0 && control.Due(0))
        if (!change()) return result;
    // Run returns at each step that has a change due, and is called again once the change is made,
    // to go on with the same series and control. The loop ends on any other stop, or when a change
    // is refused, which has by then replaced the stop with InputErrors.
    for (;;) {
        result.Stop = series.Series.Run(control);
        if (result.Stop != TSeriesStop::InputChange || !change()) break;
    }
    // A refused change has already named its check, so input errors without one come from the full
    // check inside the run.
    if (result.Stop == TSeriesStop::InputErrors && result.RefusedBy == TRefusingCheck::None) {
        result.RefusedBy = TRefusingCheck::Full;
        // A failure at step 1 of a series that starts afresh concerns the input file, not a
        // change, so RefusedStep stays 0. In a later series of a chain that has changes, step 1
        // counts as well: with 12 steps before it, it is reported as step 13.
        if (series.Progress.StepNo >= 2 || (before > 0 && !schedule.Empty())) {
            result.RefusedStep = before + series.Progress.StepNo;
            result.RefusedUnchanged = std::none_of(schedule.Changes.begin(), schedule.Changes.end(),
                                                   [&](const TScheduleChange& c) { return c.Step == result.RefusedStep; });
        }
    }
    return result;
}


}  // namespace kestramo
