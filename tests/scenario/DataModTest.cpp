/*
 * Checks the scenario record: its area fractions, its season slots, its defaults and the table
 * that reaches its fields by symbol. The last test writes through the table and reads back through
 * it, so the table, the list of defaults and the record have to stay in step.
 */
#include "scenario/Scenario.h"
#include "scenario/ScenarioFields.h"

#include <gtest/gtest.h>

using namespace kestramo;

TEST(DataMod, CroppedFractionCopesWithNotApplicable)
{
    struct Case {
        double a, b, cropped;
    };
    // A fraction of -1 counts as absent: 1 and -1 give 1, not 0. When both are absent the result
    // is itself -1, and the unirrigated part is then 1 - (-1) = 2.
    const Case cases[] = {{0.6, 0.3, 0.9}, {1, -1, 1}, {-1, 0.4, 0.4}, {-1, -1, -1}, {0.5, 0.5, 1}};
    for (const Case& c : cases) {
        TScenario d;
        d.A[1] = c.a;
        d.B[1] = c.b;
        EXPECT_DOUBLE_EQ(CroppedFraction(d, 1), c.cropped);
        EXPECT_NEAR(UnirrigatedFraction(d, 1), 1 - c.cropped, 1e-12);
    }
}

TEST(DataMod, SeasonSlotsAreAddressedFromOneAndStartAtZero)
{
    TScenario d;
    d.A[1] = 0.5;
    // Season 1 lies in slot 0, so code that uses Slot directly must subtract one.
    EXPECT_EQ(d.A.Slot[0], 0.5);
    EXPECT_EQ(d.A[2], 0);
    EXPECT_EQ(d.NS, 1);
}

TEST(DataMod, PageDefaultsFillTheRecord)
{
    TScenario d;
    ApplyPageDefaults(d);
    EXPECT_EQ(d.Tst, "Month");
    EXPECT_EQ(d.Kd, 1);
    EXPECT_EQ(d.Nm, 12);
    EXPECT_DOUBLE_EQ(d.A[1], 0.5);
    EXPECT_DOUBLE_EQ(d.QH1, 0.002);
    EXPECT_DOUBLE_EQ(d.Cxb0, 8);
    EXPECT_EQ(d.A[2], 0);
    EXPECT_EQ(PageDefaults().size(), 59u);
}

// The table of symbols names every field of the record once, in the record's order, and each
// reaches its own field.
TEST(DataMod, TheTableOfSymbolsReachesEveryField)
{
    const std::vector<TScenarioField>& fields = ScenarioFields();
    const std::vector<TPageDefault>& defaults = PageDefaults();
    ASSERT_EQ(fields.size(), defaults.size());
    TScenario d;
    for (size_t i = 0; i < fields.size(); ++i) {
        const TScenarioField& f = fields[i];
        EXPECT_EQ(f.Symbol, defaults[i].Symbol);
        // Addresses are compared, so the lookup must return the table's own entry and not a copy.
        EXPECT_EQ(FindScenarioField(f.Symbol), &f);
        if (f.Kind == TFieldKind::Real) {
            // The position serves as the value because it differs for each field.
            f.RealIn(d) = static_cast<double>(i);
            EXPECT_EQ(RealField(d, std::string(f.Symbol)), &f.RealIn(d)) << f.Symbol;
        } else if (f.Kind == TFieldKind::Integer) {
            f.IntegerIn(d) = static_cast<int>(i);
        } else {
            d.*f.Text = std::to_string(i);
        }
    }
    // Every field got a value of its own: a second field on the same member would have
    // overwritten the first.
    for (size_t i = 0; i < fields.size(); ++i) {
        const TScenarioField& f = fields[i];
        if (f.Kind == TFieldKind::Real) EXPECT_EQ(f.RealIn(d), static_cast<double>(i)) << f.Symbol;
        if (f.Kind == TFieldKind::Integer) EXPECT_EQ(f.IntegerIn(d), static_cast<int>(i)) << f.Symbol;
        if (f.Kind == TFieldKind::Text) EXPECT_EQ(d.*f.Text, std::to_string(i)) << f.Symbol;
    }
    // An unknown symbol gives a null pointer, which callers must test before use.
    EXPECT_EQ(FindScenarioField("Ca0"), nullptr);
    EXPECT_EQ(FindScenarioField("Ntst"), nullptr);
}
