// The explanation texts of the input page, as the symbol table gives them. Some hold runs of
// blanks so that the cut at 70 characters falls between words.
#include "ui/Explanations.h"

#include "scenario/SymbolTable.h"

namespace kestramo::ui {

namespace {

const TPageField* Find(TPageControl c)
{
    for (const TSymbol& s : InputSymbolRows())
        if (!s.Page.ControlName.empty() && s.Page.Control == c) return &s.Page;
    return nullptr;
}

}  // namespace

std::string LabelExplanation(TPageControl c)
{
    const TPageField* p = Find(c);
    return p ? std::string(p->Explanation) : "";
}

std::string FieldExplanation(TPageControl c)
{
    const TPageField* p = Find(c);
    if (!p) return "";
    return std::string(p->FieldExplanation.empty() ? p->Explanation : p->FieldExplanation);
}

// Divides a text into at most two parts without looking for word boundaries and without trimming
// blanks. Upper and Lower joined give the text back unchanged.
TExplanationLines SplitExplanation(const std::string& text)
{
    // The position counts char units, not letters. The texts of the table are plain ASCII, where
    // both are the same; a UTF-8 letter of several bytes could be cut in two. Changing this number
    // means padding the texts anew.
    constexpr size_t Cut = 70;
    // A text of exactly 70 characters still stays whole, so a split never leaves the lower part
    // empty. "Area in ha", with 10 characters, comes back in Lower, with Upper empty and ShowUpper
    // false.
    if (text.size() <= Cut) return {false, "", text};
    // The lower part takes all the rest, however long: a text of 128 characters gives 70 and 58,
    // one of 200 gives 70 and 130.
    return {true, text.substr(0, Cut), text.substr(Cut)};
}

}  // namespace kestramo::ui
