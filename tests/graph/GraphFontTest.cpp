// The graph font's table (GraphFont.h) measures texts as Qt measures them with the graph font:
// every graph of every example is laid out alike on the table's metrics and on Qt's, and so
// are texts of every character of the table.
#include "graph/GraphFont.h"
#include "graph/GraphRender.h"
#include "graph/qt/QtSurface.h"
#include "kestramo/Kestramo.h"
#include "output/OutputCategory.h"
#include "study/Observations.h"

#include "graph/RecordingSurface.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <random>

using namespace kestramo;
using namespace kestramo::test;

namespace {

// Qt's measure of a text in the graph font, regular or bold.
class QtMeasure {
public:
    int Width(const std::string& text, bool bold)
    {
        return (bold ? Bold : Regular).horizontalAdvance(SurfaceText(text));
    }
    int Height() { return Regular.height(); }
    int Ascent() { return Regular.ascent(); }

private:
    static QFontMetrics Metrics(bool bold)
    {
        QFont font = GraphFont();
        font.setBold(bold);
        QImage image(8, 8, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(font);
        return painter.fontMetrics();
    }
    QFontMetrics Regular = Metrics(false), Bold = Metrics(true);
};

// A recording surface that measures texts with Qt or with the table.
class MeasuredSurface : public RecordingSurface {
public:
    MeasuredSurface(QtMeasure* qt) : Qt(qt) {}
    void SetFontBold(bool b) override
    {
        RecordingSurface::SetFontBold(b);
        Bold = b;
    }
    int TextWidth(const std::string& s) override { return Qt ? Qt->Width(s, Bold) : GraphFontWidth(s, Bold); }
    int TextHeight(const std::string&) override { return Qt ? Qt->Height() : GraphFontHeight(); }

private:
    QtMeasure* Qt;
    bool Bold = false;
};

bool operator==(const TDrawn& a, const TDrawn& b)
{
    return a.Kind == b.Kind && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Str == b.Str &&
           a.Pen == b.Pen && a.PenWidth == b.PenWidth && a.Brush == b.Brush && a.Font == b.Font && a.Bold == b.Bold;
}

TEST(GraphFont, EveryExampleGraphIsLaidOutAsOnQt)
{
    QtMeasure qt;
    const char* examples[] = {"page-defaults.inp", "ten-year-field.inp", "weekly-no-drains.inp", "daily-wells-reuse.inp"};
    const TFieldObservations observed =
        TFieldObservations::Read(std::string(KESTRAMO_EXAMPLES) + "/field-observations.csv");
    size_t texts = 0;
    for (const char* example : examples) {
        const TScenario d = ReadScenario(std::string(KESTRAMO_EXAMPLES) + "/" + example);
        const std::string res = ResultTexts(RunScenario(d).Records, example).Result;
        for (const TOutputGroupInfo& info : OutputGroupList()) {
            for (char sep : {'.', ','}) {
                TOutputGroup g;
                SilentPrompts prompts;
                ASSERT_TRUE(RunOutputCategoryOnText(res, example, *FindCategory(info.Key), g, prompts, sep).Shown);
                // The observations of the ten-year field over its graphs, with their legend.
                const std::vector<TGroupPoint> points = std::string(example) == "ten-year-field.inp"
                                                            ? GroupPoints(g, MeasuredValues(observed.Points()))
                                                            : std::vector<TGroupPoint>{};
                MeasuredSurface onQt(&qt), onTable(nullptr);
                TGraphScaling s1, s2;
                DrawGraph(g, s1, onQt, prompts, sep, points);
                DrawGraph(g, s2, onTable, prompts, sep, points);
                ASSERT_EQ(onQt.Drawn.size(), onTable.Drawn.size()) << example << " " << info.Key;
                for (size_t i = 0; i < onQt.Drawn.size(); ++i) {
                    EXPECT_TRUE(onQt.Drawn[i] == onTable.Drawn[i])
                        << example << " " << info.Key << ": call " << i << " \"" << onQt.Drawn[i].Str << "\"";
                    if (onQt.Drawn[i].Kind == TDrawn::Text) ++texts;
                }
            }
        }
    }
    EXPECT_GT(texts, 200u);
}

TEST(GraphFont, TextsOfTheTablesCharactersMeasureAsOnQt)
{
    QtMeasure qt;
    EXPECT_EQ(GraphFontHeight(), qt.Height());
    EXPECT_EQ(GraphFontAscent(), qt.Ascent());
    std::vector<std::string> characters;
    for (size_t i = 0; i < graphfont::TokenCount; ++i) {
        const graphfont::TToken& t = graphfont::Tokens[i];
        if (t.Code == 0) continue;
        const char32_t code = t.Code;
        characters.push_back(QString::fromUcs4(&code, 1).toStdString());
    }
    std::mt19937 random(29);
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const size_t n = 1 + random() % 40;
        for (size_t k = 0; k < n; ++k) {
            // Mostly ASCII, as the graphs' texts are, and the ligatures' letters often.
            const unsigned pick = random() % 10;
            text += pick < 6 ? characters[random() % 95] : pick < 8 ? std::string(1, "fil"[random() % 3]) : characters[random() % characters.size()];
        }
        for (bool bold : {false, true})
            if (GraphFontWidth(text, bold) != qt.Width(text, bold) && differ++ < 5)
                ADD_FAILURE() << "\"" << text << "\"" << (bold ? " bold" : "") << ": " << GraphFontWidth(text, bold)
                              << ", Qt " << qt.Width(text, bold);
    }
    EXPECT_EQ(differ, 0);
    // Bytes that are not UTF-8 are Latin-1 on both.
    EXPECT_EQ(GraphFontWidth("Salinit\xE9 1998", false), qt.Width("Salinit\xE9 1998", false));
}

}  // namespace
