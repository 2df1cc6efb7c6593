// The explanations of the input symbols that the input page shows when a field receives the
// focus or its label is clicked, and the 70-character split over the two explanation boxes.
#pragma once

#include "scenario/PageControls.h"

#include <string>

namespace kestramo::ui {

inline constexpr const char* ExplainStart1 = "When not applicable, values may be -1.";
inline constexpr const char* ExplainStart2 =
    "Click in a data field or on its label to see the explanation";

// The explanation of a symbol's label or of its field; empty for the titles.
std::string LabelExplanation(TPageControl c);
std::string FieldExplanation(TPageControl c);

struct TExplanationLines {
    bool ShowUpper = false;
    std::string Upper;  // the first 70 characters of a longer text
    std::string Lower;  // the whole text, or what follows the first 70 characters
};
TExplanationLines SplitExplanation(const std::string& text);

}  // namespace kestramo::ui
