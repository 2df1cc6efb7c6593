// The table of the program's messages: every message keeps the text and the kind it had when
// the desktop still told the kinds from the texts (tests/data/messages.txt), and a message is
// made by filling its "{}" in order.
#include "common/Messages.h"
#include "common/FileMessages.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestramo::test {
namespace {

TEST(Messages, EveryMessageKeepsItsTextAndKind)
{
    static const char* const kinds[] = {"information", "warning", "error"};
    std::string table;
    for (const TMessageEntry& e : MessageTable()) {
        EXPECT_EQ(&MessageEntry(e.Id), &e);
        table += std::string(kinds[static_cast<int>(e.Kind)]) + "\t" + std::string(e.Text) + "\n";
    }
    EXPECT_EQ(table, ReadFile(std::string(KESTRAMO_TEST_DATA) + "/messages.txt"));
}

TEST(Messages, ValuesFillTheirPlacesInOrder)
{
    const TMessage m = Message(TMessageId::ResultFileEndsEarly, {"/runs/{}.res", "2", "4"});
    EXPECT_EQ(m.Kind, TMessageKind::Error);
    EXPECT_EQ(m.Text, "The result file \"/runs/{}.res\" ends early: only 2 of its 4 time steps could be read.");
    EXPECT_EQ(Message(TMessageId::NoGroupSelected).Text, "No output group was selected");
    EXPECT_EQ(Message(TMessageId::GraphSaved, {"/g.bmp"}).Text, "The graph was saved in  /g.bmp");
    // A message with a reason gives it in brackets; the input file's reader keeps its spelling.
    const TMessage open = CouldNotOpenMessage("/x.inp", true, "No such file or directory");
    EXPECT_EQ(open.Kind, TMessageKind::Error);
    EXPECT_EQ(open.Text, "The file \"/x.inp\"could not be opened. It may be dameged or in use by another program. "
                         "(No such file or directory)");
    EXPECT_THROW(Message(TMessageId::GroupSaved), std::logic_error);
    EXPECT_THROW(Message(TMessageId::NoGroupSelected, {"x"}), std::logic_error);
}

}  // namespace
}  // namespace kestramo::test
