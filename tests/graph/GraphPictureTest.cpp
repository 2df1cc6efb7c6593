#include "graph/qt/GraphPicture.h"

#include "graph/GroupFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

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
