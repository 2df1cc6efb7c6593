// The fixed texts of the auxiliary windows: the input and output symbol lists and the exit
// window's text, one string per line.
#pragma once

#include <string>
#include <vector>

namespace kestramo::ui {

const std::vector<std::string>& InputSymbolLines();
const std::vector<std::string>& OutputSymbolLines();
const std::vector<std::string>& FinishLines();

}  // namespace kestramo::ui
