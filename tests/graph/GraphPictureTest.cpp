#include "graph/qt/GraphPicture.h"
#include "graph/qt/QtSurface.h"

#include "graph/GroupFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>

#include <cmath>
#include <cstdint>

using namespace kestramo;
using namespace kestramo::test;

namespace {

const QRgb Blue = qRgb(0, 0, 255), Teal = qRgb(0, 128, 128), White = qRgb(255, 255, 255);

TOutputGroup SalinityGroup()
{
    return MakeGroup("CrA", {{1, {1.2, 1.5, 2.0, 2.4}}, {2, {0.8, 1.1, 1.0, 1.3}}}, 4);
}

uint32_t LittleEndian(const std::string& bytes, size_t at, size_t size)
{
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Texts are UTF-8; bytes that are not (the titles of old input files) are Latin-1.
TEST(GraphPicture, TextsAreUtf8OrLatin1)
{
    EXPECT_EQ(SurfaceText("/home/\xC3\x89tudes de cas/r.res"), QString::fromUtf8("/home/\xC3\x89tudes de cas/r.res"));
    EXPECT_EQ(SurfaceText("Salinit\xE9 1998"), QString::fromUtf8("Salinit\xC3\xA9 1998"));
    EXPECT_EQ(SurfaceText("plain"), QString("plain"));
}

TEST(GraphPicture, SavesAStandardBitmapWithTheAxesInBlueAndTheTitlesInTeal)
{
    TempDir dir;
    QImage image = NewGraphImage();
    TGraphScaling s;
    ScriptedPrompts prompts;
    ASSERT_EQ(DrawGraphOnImage(image, SalinityGroup(), s, prompts, '.').Outcome, TGraphOutcome::Drawn);
    const std::string path = dir.File("graph.bmp");
    ASSERT_TRUE(SaveGraphBmp(image, path));

    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
    EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u);   // BITMAPINFOHEADER
    EXPECT_EQ(LittleEndian(bytes, 18, 4), 742u);
    EXPECT_EQ(LittleEndian(bytes, 22, 4), 447u);  // rows stored bottom-up
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u);
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u);    // uncompressed

    QImage loaded;
    ASSERT_TRUE(LoadGraphBmp(path, loaded));
    ASSERT_EQ(loaded.size(), QSize(742, 447));
    EXPECT_EQ(loaded, image);
    EXPECT_EQ(loaded.pixel(5, 5), White);
    for (int y : {100, 200, 300, 374}) EXPECT_EQ(loaded.pixel(70, y), Blue) << y;
    for (int x : {71, 300, 669}) EXPECT_EQ(loaded.pixel(x, 370), Blue) << x;

    // Teal only in the two title lines, which start at (120, 15) and (120, 30).
    int tealRows[2] = {0, 0};
    for (int y = 0; y < loaded.height(); ++y)
        for (int x = 0; x < loaded.width(); ++x) {
            if (loaded.pixel(x, y) != Teal) continue;
            EXPECT_TRUE(x >= 120 && y >= 15 && y < 45) << x << "," << y;
            ++tealRows[y < 30 ? 0 : 1];
        }
    EXPECT_GT(tealRows[0], 20);
    EXPECT_GT(tealRows[1], 20);
}

// A year of daily water levels: a time step is 1 or 2 pixels wide, yet every day shows its
// bar, and the day numbers stand apart.
TEST(GraphPicture, DailyWaterLevelsShowABarForEveryDay)
{
    std::vector<double> levels(366);
    for (size_t k = 0; k < levels.size(); ++k) levels[k] = -1.2 + 0.5 * std::sin(static_cast<double>(k) / 30);
    TOutputGroup d = MakeGroup("Dw", {{5, levels}}, 1);
    d.Tst = "Day";
    QImage image = NewGraphImage();
    TGraphScaling s;
    ScriptedPrompts prompts;
    ASSERT_EQ(DrawGraphOnImage(image, d, s, prompts, '.').Outcome, TGraphOutcome::Drawn);

    // The bars hang from the surface (y = 70) below y = 170 at least.
    const QRgb bar = qRgb(192, 220, 192);
    for (size_t k = 1; k < levels.size(); ++k)
        for (int y : {71, 120, 170}) ASSERT_EQ(image.pixel(s.RowPixelX[k - 1], y), bar) << k << " " << y;

    // The numbers under the time axis: separate runs of columns with ink, one per number.
    std::vector<std::pair<int, int>> runs;
    for (int x = 60; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 380; y < 394 && !ink; ++y) ink = image.pixel(x, y) != White;
        if (!ink) continue;
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    ASSERT_EQ(runs.size(), 18u);  // 20, 40, ..., 360
    EXPECT_EQ(runs.front().first, s.RowPixelX[19] - 5);
    EXPECT_EQ(runs.back().first, s.RowPixelX[359] - 5);
}

// Antialiased texts in which no stroke goes missing: the dot of an "i" stands apart from its
// stem (it used to vanish, "Draln" for "Drain"), in regular and bold.
TEST(GraphPicture, TextsAreSmoothAndKeepTheDotsOfTheirLetters)
{
    for (bool bold : {false, true}) {
        QImage image = NewGraphImage();
        {
            QPainter painter(&image);
            TQtSurface surface(painter, image.width(), image.height());
            surface.SetBrushColor({255, 255, 255});
            surface.SetFontColor({0, 0, 0});
            surface.SetFontBold(bold);
            surface.Text(10, 10, "i");
            surface.Text(40, 10, "Drain discharge");
        }
        // The rows of the "i" with ink, top to bottom: the dot, a blank row, the stem.
        std::vector<bool> inked;
        for (int y = 10; y < 30; ++y) {
            bool ink = false;
            for (int x = 10; x < 20; ++x) ink = ink || qGray(image.pixel(x, y)) < 160;
            inked.push_back(ink);
        }
        int parts = 0;
        for (size_t y = 0; y < inked.size(); ++y) parts += inked[y] && (y == 0 || !inked[y - 1]);
        EXPECT_EQ(parts, 2) << "bold " << bold;

        QSet<QRgb> shades;
        for (int y = 10; y < 30; ++y)
            for (int x = 40; x < 140; ++x) shades.insert(image.pixel(x, y));
        EXPECT_GT(shades.size(), 5) << "bold " << bold;
    }
}

// A line from a point to itself is that point: the step of a time step narrower than a pixel.
TEST(GraphPicture, ALineToItsOwnStartIsOnePixel)
{
    QImage image = NewGraphImage();
    {
        QPainter painter(&image);
        TQtSurface surface(painter, image.width(), image.height());
        surface.SetPenColor({0, 0, 255});
        surface.Line(20, 30, 20, 30);
    }
    for (int y = 28; y <= 32; ++y)
        for (int x = 18; x <= 22; ++x) EXPECT_EQ(image.pixel(x, y), x == 20 && y == 30 ? Blue : White) << x << "," << y;
}

TEST(GraphPicture, WritesPngAndSvgAndRefusesToLoadWhatIsNoBitmap)
{
    TempDir dir;
    QImage image = NewGraphImage();
    TGraphScaling s;
    ScriptedPrompts prompts;
    DrawGraphOnImage(image, SalinityGroup(), s, prompts, '.');

    ASSERT_TRUE(SaveGraphPng(image, dir.File("graph.png")));
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("graph.png"))).convertToFormat(QImage::Format_RGB32), image);

    TGraphResult result;
    ASSERT_TRUE(WriteGraphSvg(dir.File("graph.svg"), SalinityGroup(), s, prompts, '.', result));
    EXPECT_EQ(result.Outcome, TGraphOutcome::Drawn);
    const std::string svg = ReadFile(dir.File("graph.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 742 447\""), std::string::npos);
    EXPECT_NE(svg.find("Tessmir: /runs/area.res"), std::string::npos);
    EXPECT_FALSE(WriteGraphSvg(dir.File("none/graph.svg"), SalinityGroup(), s, prompts, '.', result));

    WriteFile(dir.File("text.bmp"), "not a bitmap\r\n");
    QImage kept = image;
    EXPECT_FALSE(LoadGraphBmp(dir.File("text.bmp"), kept));
    EXPECT_EQ(kept, image);
    EXPECT_FALSE(SaveGraphBmp(image, dir.File("none/graph.bmp")));
    EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
