// kestramo-cli symbols: the symbol table for users in its three forms, and docs/symbols.md,
// which is its Markdown form.
#include "common/TextLines.h"
#include "scenario/SymbolTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace kestramo;
using namespace kestramo::test;

namespace {

const std::string Cli = KESTRAMO_CLI;

// The arguments go to RunProcess as separate words, so a test can pass a bad format name
// unchanged.
ProcessResult Symbols(const std::string& format)
{
    return RunProcess({Cli, "symbols", "--format", format});
}

TEST(CliSymbols, TheDocsHoldTheMarkdownTable)
{
    const ProcessResult r = Symbols("markdown");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, ReadFile(std::string(KESTRAMO_SOURCE_DIR) + "/docs/symbols.md"))
        << "docs/symbols.md is not what the symbol table gives; write it anew with\n"
           "    kestramo-cli symbols --format markdown > docs/symbols.md";
    // The comparison above would also hold if both texts were empty, so one known row is looked
    // for as well.
    EXPECT_NE(r.Out.find("| `CA0` | input | dS/m | The initial salinity"), std::string::npos);
}

TEST(CliSymbols, OneRowPerSymbolInEachForm)
{
    const ProcessResult text = RunProcess({Cli, "symbols"});
    const ProcessResult csv = Symbols("csv");
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err;
    // Without --format the output must be exactly that of --format text.
    EXPECT_EQ(text.Out, Symbols("text").Out);

    const std::vector<std::string> csvLines = SplitLines(csv.Out);
    const std::vector<std::string> textLines = SplitLines(text.Out);
    // One line more than there are symbols, for the header. These are assertions because the lines
    // are indexed below.
    ASSERT_EQ(csvLines.size(), SymbolTable().size() + 1);
    ASSERT_EQ(textLines.size(), SymbolTable().size() + 1);
    EXPECT_EQ(csvLines[0], "symbol,kind,unit,description");
    EXPECT_EQ(textLines[0].substr(0, 14), "symbol  kind  ");
    // Cells with a comma are quoted; the text form pads the columns.
    EXPECT_EQ(csvLines[3],
              "Tst,input,,\"The kind of time step: Month, Week or Day. Every quantity per step is per time step of this "
              "kind.\"");
    for (size_t i = 0; i < SymbolTable().size(); ++i) {
        const TSymbol& s = SymbolTable()[i];
        // rfind from position 0 finds only a prefix. The description is left out, since a cell
        // with a comma is quoted.
        EXPECT_EQ(csvLines[i + 1].rfind(std::string(s.Symbol) + "," + std::string(KindName(s.Kind)) + ",", 0), 0u)
            << csvLines[i + 1];
        // The header gives the column where descriptions start, and the rest of the row must equal
        // the description, with no blanks after it.
        EXPECT_EQ(textLines[i + 1].substr(textLines[0].find("description")), s.Description) << s.Symbol;
    }
    // The first line feed must directly follow a carriage return: the header has 28 characters, so
    // "\r\n" starts at 28 and the line feed is at 29.
    EXPECT_EQ(csv.Out.find('\n'), csv.Out.find("\r\n") + 1);
}

TEST(CliSymbols, AnUnknownFormatIsAUsageError)
{
    // An unknown format name, an operand the command does not take, and --format without its
    // value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{Cli, "symbols", "--format", "html"}, {Cli, "symbols", "x.inp"}, {Cli, "symbols", "--format"}}) {
        const ProcessResult r = RunProcess(args);
        EXPECT_EQ(r.ExitCode, 1) << args.back();
        EXPECT_TRUE(r.Out.empty());
        EXPECT_NE(r.Err.find("usage: kestramo-cli symbols [--format text|csv|markdown]"), std::string::npos) << r.Err;
    }
    EXPECT_NE(Symbols("html").Err.find("--format takes text, csv or markdown, not \"html\""), std::string::npos);
}

}  // namespace
