// The library's scenarios, symbols and result files; see Kestramo.h.
#include "kestramo/Kestramo.h"

#include "common/Prompts.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/TextLines.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"
#include "engine/RunFiles.h"
#include "output/GroupTable.h"
#include "output/GroupTitles.h"
#include "output/OutputGroups.h"
#include "output/ResultReader.h"
#include "scenario/InputCheck.h"
#include "scenario/InputFile.h"
#include "scenario/PageControls.h"
#include "scenario/ScenarioFields.h"
#include "scenario/SymbolTable.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace kestramo {

namespace {

// Each caller runs this before it opens or writes anything, so a refused path leaves the files as
// they were.
void RefuseControlCharacters(const std::string& path)
{
    if (HasControlCharacter(path)) throw FileError(ControlCharacterMessage(path));
}

// The record's field of a symbol of InputSymbols(): the two tables share their order.
const TScenarioField& FieldOf(const TInputSymbol& s)
{
    // The index is the distance of s from the start of InputSymbols(), so s must be an element of
    // that very vector. A copy of a TInputSymbol has another address and gives a meaningless
    // index. The element at index 3 finds ScenarioFields()[3].
    return ScenarioFields()[static_cast<size_t>(&s - InputSymbols().data())];
}

// The typed accessors below go through this overload, so a symbol of the wrong kind throws before
// the record is touched through a member meant for another kind.
const TScenarioField& FieldOf(const TInputSymbol& s, TInputType type)
{
    if (s.Type != type) throw std::invalid_argument(std::string(s.Symbol) + " holds another kind of value");
    return FieldOf(s);
}

}  // namespace

TScenario ReadScenario(const std::string& path)
{
    TScenario d;
    // Takes what the reader has to say and is dropped on return; ReadScenarioFile is the variant
    // that hands notes to the caller.
    SilentPrompts notes;
    ReadInputFile(d, path, notes);
    return d;
}

TScenario ReadScenarioFile(const std::string& path, std::vector<std::string>& notes)
{
    RefuseControlCharacters(path);
    std::string timeStep;
    TScenario d = ReadInputFileNoted(path, notes, &timeStep);
    // The time-step word is judged after the read, so its note comes behind the reader's own. An
    // empty note means there is nothing to tell.
    if (const std::string note = TimeStepNote(timeStep); !note.empty()) notes.push_back(path + ": " + note);
    return d;
}

void WriteScenario(const TScenario& scenario, const std::string& path)
{
    RefuseControlCharacters(path);
    WriteInputFile(scenario, path);
}

std::vector<TRoundedValue> RoundedInTheInputFile(const TScenario& scenario)
{
    // The rounding works on its argument, so it gets a copy and the caller's scenario keeps its
    // full decimals.
    TScenario held = scenario;
    return RoundAsInputFileHolds(held);
}

std::vector<std::string> CheckScenario(const TScenario& scenario)
{
    // Both checks run whatever the first one finds, so a scenario that fails the quick check still
    // gets the lines of the full one behind it.
    std::vector<std::string> problems = QuickCheckTexts(scenario);
    const std::vector<std::string> violations = InputViolations(scenario);
    problems.insert(problems.end(), violations.begin(), violations.end());
    return problems;
}

const std::vector<TInputSymbol>& InputSymbols()
{
    // Built once, at the first call, and never changed afterwards. The elements therefore keep
    // their addresses, which FieldOf subtracts and InputSymbolOf hands out.
    static const std::vector<TInputSymbol> symbols = [] {
        std::vector<TInputSymbol> out;
        for (const TScenarioField& f : ScenarioFields()) {
            // A kind that is neither Text nor Real counts as Integer, so a new field kind needs a
            // case of its own here.
            const TInputType type = f.Kind == TFieldKind::Text   ? TInputType::Text
                                    : f.Kind == TFieldKind::Real ? TInputType::Real
                                                                 : TInputType::Integer;
            // One entry per field, none skipped or reordered: this keeps an index valid in both
            // tables. Filtering or sorting here would make FieldOf and InputSymbolOf pick the
            // wrong field.
            out.push_back({f.Symbol, type, f.PerSeason()});
        }
        return out;
    }();
    return symbols;
}

const TInputSymbol* InputSymbolOf(std::string_view symbol)
{
    const TScenarioField* f = FindScenarioField(symbol);
    // The reverse of FieldOf: the field's position in ScenarioFields() is the symbol's position in
    // InputSymbols().
    return f ? &InputSymbols()[static_cast<size_t>(f - ScenarioFields().data())] : nullptr;
}

const std::string& TextOf(const TScenario& d, const TInputSymbol& s) { return d.*FieldOf(s, TInputType::Text).Text; }
double RealOf(const TScenario& d, const TInputSymbol& s, int season) { return FieldOf(s, TInputType::Real).RealIn(d, season); }
int IntegerOf(const TScenario& d, const TInputSymbol& s, int season)
{
    return FieldOf(s, TInputType::Integer).IntegerIn(d, season);
}
// These three return references into d, so a write through them passes none of the value rules of
// SetText, SetReal and SetInteger; only the kind of the symbol is checked.
std::string& TextIn(TScenario& d, const TInputSymbol& s) { return d.*FieldOf(s, TInputType::Text).Text; }
double& RealIn(TScenario& d, const TInputSymbol& s, int season) { return FieldOf(s, TInputType::Real).RealIn(d, season); }
int& IntegerIn(TScenario& d, const TInputSymbol& s, int season) { return FieldOf(s, TInputType::Integer).IntegerIn(d, season); }

// All checks come before the assignment, so a refused text leaves the record unchanged.
void SetText(TScenario& d, const TInputSymbol& s, std::string text, std::string_view shown)
{
    const std::string symbol(s.Symbol);
    if (symbol == "Tst" && TimeStepIndex(text) < 0)
        throw std::invalid_argument("Tst is \"Month\", \"Week\" or \"Day\", not " + std::string(shown));
    // A lone carriage return is refused as well as a line feed.
    if (text.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument(symbol + " is one line: it cannot hold a line break");
    TextIn(d, s) = std::move(text);
}

void SetReal(TScenario& d, const TInputSymbol& s, double value, std::string_view shown, int season)
{
    // Refuses NaN and both infinities. A finite number outside its physical range is stored and
    // left to CheckScenario.
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(s.Symbol) + " takes a finite number, not " + std::string(shown));
    RealIn(d, s, season) = value;
}

void SetInteger(TScenario& d, const TInputSymbol& s, int value, std::string_view, int season)
{
    // Setting NS to 1 is accepted, so code that copies every symbol in turn needs no exception for
    // it.
    if (s.Symbol == "NS" && value != 1) throw std::invalid_argument("NS, the number of seasons, is always 1");
    IntegerIn(d, s, season) = value;
}

std::string_view OutputSymbolName(TOut symbol) { return SymbolName(symbol); }
std::optional<TOut> FindOutputSymbol(std::string_view name) { return FindSymbol(name); }

std::vector<std::string> StepWarnings(const TStepRecord& record)
{
    std::vector<std::string> lines;
    // The split lines are separate strings, so moving them out leaves the record's Warnings
    // intact.
    for (std::string& line : SplitLines(record.Warnings))
        if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string CouldNotOpenText(const std::string& name, bool misspelled, const std::string& reason)
{
    return CouldNotOpenMessage(name, misspelled, reason).Text;
}

std::vector<TOutputGroupInfo> OutputGroupList()
{
    std::vector<TOutputGroupInfo> out;
    for (const TOutputCategory& c : OutputCategories()) {
        if (c.GroupKey.empty()) continue;
        // Every category with a key must name an extraction that FindExtraction knows, since e is
        // dereferenced without a test. Titles are optional: without them Title stays empty.
        const TExtraction* e = FindExtraction(c.Extraction);
        const TGroupTitles* titles = FindGroupTitles(c.TableName);
        TOutputGroupInfo g;
        g.Key = c.GroupKey;
        // Trimming narrows the view and leaves the table's caption alone. Only spaces go, and a
        // caption of nothing but spaces becomes empty.
        std::string_view caption = c.Caption;
        while (!caption.empty() && caption.front() == ' ') caption.remove_prefix(1);
        while (!caption.empty() && caption.back() == ' ') caption.remove_suffix(1);
        g.Caption = caption;
        if (titles) g.Title = titles->Title1;
        // Shown columns are numbered from 1 and Columns is indexed from 0, so column 1 reads
        // Columns[0]. The order of ShownColumns becomes the order of Symbols.
        for (int column : ShownColumns(c.TableName, e->ColumnCount)) g.Symbols.push_back(e->Columns[static_cast<size_t>(column - 1)]);
        g.WaterLevel = c.After == TAfterExtraction::NegateColumn5;
        out.push_back(std::move(g));
    }
    return out;
}

void WriteResultFiles(const std::vector<TStepRecord>& records, const std::string& inputPath,
                      const std::string& outputFolder)
{
    RefuseControlCharacters(inputPath);
    RefuseControlCharacters(outputFolder);
    const TRunFileNames files = RunFileNames(inputPath, outputFolder);
    // Both texts are built in memory before WriteRunTexts runs, so an exception while the records
    // are formatted leaves existing files untouched.
    TRunTexts texts;
    AppendRecords(texts, records.data(), records.size(), inputPath, files);
    WriteRunTexts(texts, files);
}

void WriteResultFilesTo(const std::vector<TStepRecord>& records, const std::string& inputPath,
                        const std::string& resultPath, const std::string& frequencyPath)
{
    RefuseControlCharacters(resultPath);
    RefuseControlCharacters(frequencyPath);
    // One file under two names (also through a link, or a second hard link) would end up
    // holding the result text alone.
    const auto target = [](const std::string& p) { return std::filesystem::absolute(FollowLinks(p)).lexically_normal(); };
    // Two tests are needed. Comparing paths also works before the files exist: "out/./a.res" and
    // "out/a.res" normalise to the same path. Comparing device and inode finds hard links, whose
    // paths differ, but needs both files to exist; the two stat calls stand first so that the
    // zeroed structures are never compared.
    struct stat result {}, frequency {};
    if (target(resultPath) == target(frequencyPath) ||
        (::stat(resultPath.c_str(), &result) == 0 && ::stat(frequencyPath.c_str(), &frequency) == 0 &&
         result.st_dev == frequency.st_dev && result.st_ino == frequency.st_ino))
        throw FileError("The result and the frequency file cannot both be \"" + resultPath + "\".");
    const TRunFileNames files = RunFileNamesAt(resultPath, frequencyPath);
    TRunTexts texts;
    texts.Reserve(records.size(), inputPath);
    AppendRecords(texts, records.data(), records.size(), inputPath, files);
    WriteRunTexts(texts, files);
}

std::vector<TStepRecord> ReadResultFile(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    return ReadResultRecords(text, path);
}

std::vector<TSymbolInfo> Symbols()
{
    std::vector<TSymbolInfo> out;
    // Follows the table's own order, which callers see as inputs first, then outputs.
    for (const TSymbol& s : SymbolTable()) {
        TSymbolInfo i;
        i.Symbol = s.Symbol;
        i.Kind = KindName(s.Kind);
        i.Type = TypeName(s.Type);
        i.PerSeason = s.PerSeason;
        i.Unit = s.Unit;
        i.LongName = s.LongName;
        i.Description = s.Description;
        i.Applies = AppliesText(s);
        i.Default = s.Default;
        // Page, input and result places are copied without testing the kind, so the empty label or
        // 0 of a symbol that has no such place must already stand in the table.
        i.PageLabel = s.Page.Caption;
        i.InputGroup = s.Inp.Group;
        i.ResultLine = s.Res.Line;
        out.push_back(std::move(i));
    }
    return out;
}

}  // namespace kestramo
