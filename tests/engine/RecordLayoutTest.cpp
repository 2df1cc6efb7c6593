// The record layout that the result file's writer and readers share, and the step records a
// series gives in memory: formatted, they are the files; read back, they are the records.
#include "EngineFixture.h"
#include "common/Errors.h"
#include "common/Prompts.h"
#include "engine/RecordLayout.h"
#include "engine/ResultText.h"
#include "engine/Series.h"
#include "output/ResultReader.h"
#include "scenario/InputFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kestramo::test {
namespace {

TEST(RecordLayout, LabelsNameTheirSymbolsInFixedColumns)
{
    std::set<TOut> seen;
    for (const TRecordLine& line : RecordValueLines) {
        for (int f = 0; f < line.Count; ++f) {
            const TRecordField& field = line.Fields[static_cast<size_t>(f)];
            std::string name(SymbolName(field.Symbol));
            name.resize(3, ' ');
            EXPECT_EQ(field.Label, (f == 0 ? "  " : "    ") + name + " = ");
            const TFieldPosition at = FieldPosition(field.Symbol);
            EXPECT_EQ(at.Field, f);
            EXPECT_EQ(FindSymbol(SymbolName(field.Symbol)), field.Symbol);
            seen.insert(field.Symbol);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(OutputCount));
    EXPECT_EQ(FieldPosition(TOut::It).Line, 2);
    EXPECT_EQ(FieldPosition(TOut::Cw).Line, 12);
    EXPECT_EQ(ValueStart(3), 68);
    EXPECT_FALSE(FindSymbol("Fft"));
}

TEST(RecordLayout, MarkersOfTheTimeStepKinds)
{
    const struct {
        const char* Tst;
        TStepKind Kind;
        const char* Marker;
        const char* RecordMarker;
    } cases[] = {
        {"Month", TStepKind::Month, "  MONTH: ", "  MONTH:"},
        {"Week", TStepKind::Week, "   WEEK: ", "   WEEK:"},
        {"Day", TStepKind::Day, "   DAY: ", "   DAY: "},
        {"anything else", TStepKind::Month, "  MONTH: ", "  MONTH:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepKindOf(c.Tst), c.Kind) << c.Tst;
        EXPECT_EQ(StepMarker(c.Kind), c.Marker) << c.Tst;
        EXPECT_EQ(RecordMarker(c.Kind), c.RecordMarker) << c.Tst;
        EXPECT_EQ(KindOfMarker(c.RecordMarker), c.Kind) << c.Tst;
    }
    EXPECT_FALSE(KindOfMarker("  Month:"));
    // The first record's marker is line 15; a record's marker the ninth line after the " #"
    // line of the record before.
    EXPECT_EQ(FirstMarkerIndex, 14);
    EXPECT_EQ(MarkerAfterRecordEnd, 9);
}

// A daily series with ponding, wells, reuse and warnings: its records formatted are its files,
// and the result file read back gives its records, value for value as written.
TEST(StepRecords, FormattedAndReadBack)
{
    TEngineRun run;
    SilentPrompts prompts;
    ASSERT_NO_THROW(ReadInputFile(run.d, std::string(KESTRAMO_EXAMPLES) + "/daily-wells-reuse.inp", prompts));
    TScenario d = run.d;
    TCalcState s;
    const TSeriesResult r = RunSeries(d, s, "/data/daily.inp");
    TRunTexts texts;
    AppendRecords(texts, r.Records.data(), r.Records.size(), "/data/daily.inp");

    const std::vector<TStepRecord> back = ReadResultRecords(texts.Result, "daily.res");
    ASSERT_EQ(back.size(), r.Records.size());
    bool sawDash = false, sawPonding = false;
    for (size_t i = 0; i < back.size(); ++i) {
        const TStepRecord& a = r.Records[i];
        const TStepRecord& b = back[i];
        ASSERT_EQ(b.Number, a.Number);
        ASSERT_EQ(b.Kind, TStepKind::Day);
        ASSERT_EQ(b.Applicable, a.Applicable) << "record " << i;
        for (int o = 0; o < OutputCount; ++o) {
            const TOut symbol = static_cast<TOut>(o);
            if (!a.Applies(symbol)) {
                sawDash = true;
                continue;
            }
            EXPECT_NEAR(b[symbol], a[symbol], std::abs(a[symbol]) * 5e-3 + 1e-300) << SymbolName(symbol) << " " << i;
        }
        sawPonding = sawPonding || a[TOut::Dw] < 0;
        for (size_t land = 0; land < LandCount; ++land) {
            ASSERT_EQ(b.Frequencies[land].Written, a.Frequencies[land].Written);
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(b.Frequencies[land].Salinity[k], a.Frequencies[land].Salinity[k],
                            std::abs(a.Frequencies[land].Salinity[k]) * 5e-3);
        }
    }
    EXPECT_TRUE(sawDash);
    EXPECT_TRUE(sawPonding);
    // Formatting the records read back gives the same text again.
    TRunTexts again;
    AppendRecords(again, back.data(), back.size(), "/data/daily.inp");
    EXPECT_EQ(again.Result, texts.Result);
    EXPECT_EQ(again.Frequency, texts.Frequency);
}

TEST(StepRecords, ACellThatIsNotANumberIsNamed)
{
    TCalcState s;
    TScenario d;
    ApplyPageDefaults(d);
    const TSeriesResult r = RunSeries(d, s, "/d/a.inp");
    TRunTexts texts;
    AppendRecords(texts, r.Records.data(), 2, "/d/a.inp");
    std::string text = texts.Result;
    const size_t at = text.find(" 5.00E-001", text.find("  A   = "));
    text.replace(at, 10, "   x.xx   ");
    try {
        ReadResultRecords(text, "a.res");
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "a.res, line 24: \"x.xx\" is not a number (A)");
    }
}

}  // namespace
}  // namespace kestramo::test
