/*
 * Starts the built command-line program as a child process with its graph command and judges it
 * from outside: by exit code, by standard error and by the bytes of the picture it leaves. Each
 * test makes its own temporary folder and passes output paths inside it, so the tests share no
 * files. The successful runs are read back as raw BMP or SVG text, down to single pixels; the
 * refused ones must leave no picture.
 */
#include "output/GroupTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace kestramo;
using namespace kestramo::test;

namespace {

const std::string Cli = KESTRAMO_CLI;
std::string Data(const std::string& name)
{
    return std::string(KESTRAMO_TEST_DATA) + "/" + name;
}

TEST(CliGraph, WritesThePictureTheExtensionAsksFor)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> Input;
        std::string Out;
        std::string Start;  // the first bytes of the file
    };
    // Input is either a group symbol with a result file or a group file alone, which needs no
    // symbol. The upper-case PNG shows that the extension's case does not matter.
    const Case cases[] = {
        {{"CrA", Data("month-13.res")}, "salinity.bmp", "BM"},
        {{"FfA", Data("week-4.res"), "--decimal", ","}, "efficiency.PNG", "\x89PNG\r\n"},
        {{Data("day-3-Dw.prn")}, "level.svg", "<?xml"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{Cli, "graph"};
        argv.insert(argv.end(), c.Input.begin(), c.Input.end());
        argv.insert(argv.end(), {"-o", dir.File(c.Out)});
        const ProcessResult r = RunProcess(argv, dir.Path().string());
        EXPECT_EQ(r.ExitCode, 0) << c.Out << ": " << r.Err;
        EXPECT_EQ(r.Err, "") << c.Out;
        // A file shorter than the signature gives a shorter substring, so it fails the comparison
        // instead of throwing.
        EXPECT_EQ(ReadFile(dir.File(c.Out)).substr(0, c.Start.size()), c.Start) << c.Out;
    }
    // 24 bits a pixel, rows of 742 × 3 bytes padded to 2228, 447 of them, after 54 header bytes.
    EXPECT_EQ(ReadFile(dir.File("salinity.bmp")).size(), 54u + 2228u * 447u);
    // The loop above has to run first: this reads the SVG that its third case left in the folder.
    const std::string svg = ReadFile(dir.File("level.svg"));
    EXPECT_NE(svg.find("Tessmir: " + Data("day-3-Dw.prn")), std::string::npos);
    EXPECT_NE(svg.find(">Day<"), std::string::npos);  // the time-step caption, from the group's header
}

// Paths are UTF-8: a folder with an accented name reads as it is written in the footer.
TEST(CliGraph, TheFooterNamesAFolderOfAccentedLettersAsItIs)
{
    TempDir dir;
    const std::string folder = dir.File("\xC3\x89tudes de cas");
    std::filesystem::create_directory(folder);
    const std::string group = folder + "/level.prn";
    WriteFile(group, ReadFile(Data("day-3-Dw.prn")));
    const ProcessResult r = RunProcess({Cli, "graph", group, "-o", dir.File("level.svg")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string svg = ReadFile(dir.File("level.svg"));
    EXPECT_NE(svg.find("Tessmir: " + group), std::string::npos);
    // A second encoding of É would turn C3 89 into C3 83 C2 89, so finding C3 83 betrays it.
    EXPECT_EQ(svg.find("\xC3\x83"), std::string::npos);  // no "Ã" of UTF-8 read as Latin-1
}

// A group file of 10,000 daily water levels, all below the surface: every part of the time
// axis shows its bars, the last days included.
TEST(CliGraph, DrawsAGroupFileOfTenThousandRows)
{
    TempDir dir;
    std::vector<std::string> lines = {
        "\"Data from: /runs/long.res\"",
        "\"Level of water the table (LWT in m) relative to the soil surface\" ",
        "\"When the watertable is below soil surface the depth is given as a negative value\" ", "  Day     Dw"};
    // Both ends are included, so this makes 10,001 rows. The sine keeps each level between -1.7
    // and -0.7, so no bar shrinks to nothing at the surface.
    for (int step = 0; step <= 10000; ++step)
        lines.push_back(RowLabel(step) + NumberCell(-1.2 + 0.5 * std::sin(step / 300.0), '.').Cell);
    lines.push_back("#");
    WriteFile(dir.File("long.prn"), CrLfLines(lines));

    const ProcessResult r = RunProcess({Cli, "graph", dir.File("long.prn"), "-o", dir.File("long.bmp")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string bmp = ReadFile(dir.File("long.bmp"));
    // This must stop the test on a mismatch, because the pixel lookup below indexes the bytes
    // without a bounds check.
    ASSERT_EQ(bmp.size(), 54u + 2228u * 447u);
    // Rows stored bottom-up, blue, green, red; the bars hang from y = 70 below y = 160.
    const auto pixel = [&bmp](int x, int y) {
        // Picture row 446 is stored first. For x = 72, y = 160 the offset is 54 + 286 × 2228 + 216
        // = 637478, where the blue byte lies.
        const size_t at = 54 + static_cast<size_t>(446 - y) * 2228 + static_cast<size_t>(x) * 3;
        return std::make_tuple(static_cast<unsigned char>(bmp[at + 2]), static_cast<unsigned char>(bmp[at + 1]),
                               static_cast<unsigned char>(bmp[at]));
    };
    // Tests 150 columns, every fourth pixel across the plot, so a gap anywhere along the time axis
    // shows up with its x.
    for (int x = 72; x <= 668; x += 4)
        EXPECT_EQ(pixel(x, 160), std::make_tuple(192, 220, 192)) << x;
}

TEST(CliGraph, RefusalsAndBadUsage)
{
    TempDir dir;
    const std::string out = dir.File("g.bmp");
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
        std::string Err;  // the start of standard error
    };
    // Code 4 means that the data gives no graph, 3 that a file cannot be read, and 1 that the
    // command line is wrong. Messages are compared only as far as they are given here, which
    // leaves out the temporary path.
    const Case cases[] = {
        {{"Zs", Data("week-4.res"), "-o", out}, 4, "kestramo-cli: Only zero data present. Graph is not made\n"},
        {{Data("day-3.frq"), "-o", out}, 4,
         "kestramo-cli: This frequency group file is only meant for spreadsheet use. Graph cannot be made\n"},
        {{"Dw", dir.File("none.res"), "-o", out}, 3, "kestramo-cli: The file \""},
        {{"CrA", Data("month-13.res"), "-o", dir.File("g.jpg")}, 1, "kestramo-cli: the picture's extension"},
        {{"Kr", Data("month-13.res"), "-o", out}, 1, "kestramo-cli: unknown group \"Kr\""},
        {{"CrA", Data("month-13.res")}, 1, "kestramo-cli: graph needs -o"},
        {{"CrA", Data("month-13.res"), Data("month-13.res"), "-o", out}, 1, "kestramo-cli: graph takes"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{Cli, "graph"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << c.Args[0] << ": " << r.Err;
        EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err) << c.Args[0];
        EXPECT_FALSE(std::filesystem::exists(out)) << c.Args[0];
    }
}

}  // namespace
