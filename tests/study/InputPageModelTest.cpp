// The windowless input page: the page's typing cases, and opening a file.
#include "scenario/PageControls.h"
#include "study/InputPageModel.h"
#include "support/PageTypingCases.h"

#include <gtest/gtest.h>

namespace kestramo::test {
namespace {

// Replays typing cases on a page model that has no window and compares what the page says, shows
// and stores. Each case starts a new page, feeds it "name=text" entries in order, and only then
// checks the collected messages, the controls and the record, so later entries see the effects of
// earlier ones. A control with an empty name is looked up by its label, and an unknown name
// throws, so a misspelt case cannot pass unnoticed.
const TPageControlInfo& ControlNamed(const std::string& name)
{
    for (const TPageControlInfo& info : PageControls())
        if (name == info.ControlName || (*info.ControlName == '\0' && name == info.LabelName)) return info;
    throw std::logic_error("no control " + name);
}

std::string ControlText(const TPageModel& page, const TPageControlInfo& info)
{
    if (info.Kind != TControlKind::List) return page.Text(info.Id);
    const auto& items = info.Id == TPageControl::TimeStep ? TimeStepItems() : NoYesItems();
    // A negative index turns into a huge size_t here, so at() throws instead of reading outside
    // the list.
    return items.at(static_cast<size_t>(page.Index(info.Id)));
}

class PageTyping : public testing::TestWithParam<TPageTyping> {};

TEST_P(PageTyping, AsOnTheDesktopsPage)
{
    const TPageTyping& c = GetParam();
    TPageModel page;
    page.Start();
    std::vector<std::string> messages;
    for (const std::string& e : c.Entries) {
        const TPageControlInfo& info = ControlNamed(e.substr(0, e.find('=')));
        const std::string text = e.substr(e.find('=') + 1);
        if (info.Kind == TControlKind::List) {
            const auto& items = info.Id == TPageControl::TimeStep ? TimeStepItems() : NoYesItems();
            const auto item = std::find_if(items.begin(), items.end(), [&](const char* i) { return text == i; });
            // Stops the case before a position past the last item could be chosen.
            ASSERT_NE(item, items.end()) << e;
            page.Choose(info.Id, static_cast<int>(item - items.begin()));
        } else if (const TFieldCheck check = page.Type(info.Id, text); !check.Message.Text.empty()) {
            // Only entries that produce a message are listed; a leading "!" marks those reported
            // as errors.
            messages.push_back((check.Error ? "!" : "") + check.Message.Text);
        }
    }
    EXPECT_EQ(messages, c.Messages);
    for (const std::string& x : c.Controls) {
        // For "X=1:on" the name ends at the first "=", the text is "1" and the state follows the
        // last colon; without "=" only the state is checked.
        const size_t colon = x.rfind(':');
        const size_t equals = x.find('=');
        const TPageControlInfo& info = ControlNamed(x.substr(0, std::min(colon, equals)));
        if (equals != std::string::npos) EXPECT_EQ(ControlText(page, info), x.substr(equals + 1, colon - equals - 1)) << x;
        EXPECT_EQ(page.IsEnabled(info.Id), x.substr(colon + 1) == "on") << x;
    }
    for (const std::string& x : c.Record) EXPECT_EQ(RecordMismatch(page.Record(), x), "") << x;
}

INSTANTIATE_TEST_SUITE_P(Cases, PageTyping, testing::ValuesIn(PageTypingCases()),
                         [](const testing::TestParamInfo<TPageTyping>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must stay distinct after the replacement.
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// An area fraction typed above 1 is stored as 1 and regroups the page, so that the save
// copies a scenario without B land.
TEST(PageModel, AnAreaAbove1IsSavedAs1)
{
    TPageModel page;
    page.Start();
    EXPECT_EQ(page.Type(TPageControl::AreaA, "1.2").Message.Text, "The irrigated area fraction cannot be greater than unity");
    TScenario d;
    page.Save(d);
    EXPECT_EQ(d.A[1], 1);
    EXPECT_EQ(d.B[1], -1);
    EXPECT_EQ(d.IaB[1], -1);
    EXPECT_EQ(d.EpU[1], -1);
    EXPECT_EQ(page.Record().A[1], 1);
}

}  // namespace
}  // namespace kestramo::test
